/*
 * Asks fontconfig for the installed faces that cover Japanese, keeps the fixed-pitch ones and
 * returns their family names in Shift-JIS. A language pattern selects the faces, and each match
 * passes a pitch test and a choice of name before it is converted. The fontconfig configuration is
 * loaded for the one call and released at its end, so nothing is kept between calls.
 */
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "common/sjis.h"

namespace zorv::platform {

namespace {

// Fixed pitch: every glyph one cell wide, or (as in most Japanese faces) Latin half a full-width cell.
bool fixedPitch(FcPattern* face) {
  int spacing = FC_PROPORTIONAL;
  // A face that states no spacing counts as proportional.
  if (FcPatternGetInteger(face, FC_SPACING, 0, &spacing) != FcResultMatch) return false;
  return spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL;
}

// A face's family name as a Japanese reader knows it: the name given for Japanese, else its first.
std::string familyName(FcPattern* face) {
  FcChar8* first = nullptr;
  FcChar8* family = nullptr;
  for (int k = 0; FcPatternGetString(face, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
    if (k == 0) first = family;
    FcChar8* lang = nullptr;
    // FC_FAMILYLANG runs parallel to FC_FAMILY: its entry k is the language of name k.
    if (FcPatternGetString(face, FC_FAMILYLANG, k, &lang) == FcResultMatch &&
        std::string_view(reinterpret_cast<const char*>(lang)) == "ja") {
      return reinterpret_cast<const char*>(family);
    }
  }
  return first ? reinterpret_cast<const char*>(first) : "";
}

}  // namespace

std::vector<std::string> installedJapaneseFixedFaces() {
  std::vector<std::string> faces;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return faces;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
  std::unique_ptr<FcLangSet, decltype(&FcLangSetDestroy)> lang(FcLangSetCreate(), FcLangSetDestroy);
  // Listed patterns carry only the fields named here, so a property the helpers above read must be
  // in this set.
  std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> fields(
      FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SPACING, nullptr), FcObjectSetDestroy);
  if (pattern && lang && fields) {
    FcLangSetAdd(lang.get(), reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern.get(), FC_LANG, lang.get());
    if (FcFontSet* set = FcFontList(config, pattern.get(), fields.get())) {
      for (int i = 0; i < set->nfont; ++i) {
        if (!fixedPitch(set->fonts[i])) continue;
        std::string name = familyName(set->fonts[i]);
        if (!name.empty()) faces.push_back(utf8ToSjis(name));
      }
      FcFontSetDestroy(set);
    }
  }
  FcConfigDestroy(config);
  // Several styles of one family give the same name; sorting puts equal names side by side, which
  // std::unique needs.
  std::sort(faces.begin(), faces.end());
  faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
  return faces;
}

}  // namespace zorv::platform
