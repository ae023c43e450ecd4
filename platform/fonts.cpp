#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

#include "common/sjis.h"

namespace zorv::platform {

std::vector<std::string> installedJapaneseFixedFaces() {
  std::vector<std::string> faces;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return faces;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
  std::unique_ptr<FcLangSet, decltype(&FcLangSetDestroy)> lang(FcLangSetCreate(), FcLangSetDestroy);
  std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> fields(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                      FcObjectSetDestroy);
  if (pattern && lang && fields) {
    FcLangSetAdd(lang.get(), reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern.get(), FC_LANG, lang.get());
    FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
    if (FcFontSet* set = FcFontList(config, pattern.get(), fields.get())) {
      for (int i = 0; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        // A face may carry several family names (one per language); the first is its own.
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family) {
          std::string name = utf8ToSjis(reinterpret_cast<const char*>(family));
          if (!name.empty()) faces.push_back(std::move(name));
        }
      }
      FcFontSetDestroy(set);
    }
  }
  FcConfigDestroy(config);
  std::sort(faces.begin(), faces.end());
  faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
  return faces;
}

}  // namespace zorv::platform
