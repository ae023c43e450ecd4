/*
 * Answers questions about fonts by listing faces through fontconfig and ranking or sorting what
 * comes back. A catalogue is built from the system's configuration or from given folders, and owns
 * that configuration until it is destroyed. Its queries build a pattern, list the matching faces
 * through Config, and either pick the face of lowest rank or sort and thin the list. Results are
 * copied into FontRef values before the listed set is freed, so callers hold no fontconfig memory.
 * Describing a single file stands apart and uses no catalogue.
 */
#include "platform/glyphs/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <tuple>

namespace zorv::platform {

namespace {

// Gothic families that draw Japanese text well in a fixed cell, best first. Any other Japanese face
// still serves when none of these is installed.
constexpr std::array<std::string_view, 8> kPreferredGothics = {
    "IPAGothic",      "IPAexGothic", "Noto Sans Mono CJK JP", "Noto Sans CJK JP",
    "Source Han Sans JP", "VL Gothic", "TakaoGothic",        "Droid Sans Japanese",
};

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* o) const { FcObjectSetDestroy(o); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// Returns a copy, so the text outlives the pattern. A missing entry n gives an empty string, which
// the loops over family names take as the end of the list.
std::string stringOf(FcPattern* p, const char* object, int n = 0) {
  FcChar8* s = nullptr;
  if (FcPatternGetString(p, object, n, &s) != FcResultMatch || !s) return {};
  return reinterpret_cast<const char*>(s);
}

// A value stored as a double is cut to a whole number; `fallback` is returned when the property
// cannot be read as a number.
int intOf(FcPattern* p, const char* object, int fallback) {
  int v = 0;
  if (FcPatternGetInteger(p, object, 0, &v) == FcResultMatch) return v;
  double d = 0;
  if (FcPatternGetDouble(p, object, 0, &d) == FcResultMatch) return static_cast<int>(d);
  return fallback;
}

// The family name to show: the one tagged Japanese, else the first.
std::string shownFamily(FcPattern* p) {
  std::string first = stringOf(p, FC_FAMILY, 0);
  for (int n = 0;; ++n) {
    std::string name = stringOf(p, FC_FAMILY, n);
    if (name.empty()) break;
    // Entry n of FC_FAMILYLANG is the language of entry n of FC_FAMILY, so both are read with the
    // same index.
    if (stringOf(p, FC_FAMILYLANG, n) == "ja") return name;
  }
  return first;
}

// Asks for outline faces that cover Japanese. A face of the asked name that cannot draw Japanese
// does not count as found: the text is Japanese, and the stand-in face can draw it.
void addJapanese(FcPattern* pattern) {
  FcLangSet* ja = FcLangSetCreate();
  FcLangSetAdd(ja, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddLangSet(pattern, FC_LANG, ja);
  // The pattern keeps its own copy of the language set, so this one is freed here.
  FcLangSetDestroy(ja);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
}

FontRef refOf(FcPattern* p) { return FontRef{stringOf(p, FC_FILE), intOf(p, FC_INDEX, 0), shownFamily(p)}; }

bool fixedPitch(FcPattern* p) {
  int spacing = intOf(p, FC_SPACING, FC_PROPORTIONAL);
  return spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL;
}

// True when any of the face's family names contains one of the words; the match is case-sensitive,
// so "Sans" is found in "Noto Sans CJK JP" but "sans" would not be.
bool hasFamilyLike(FcPattern* p, std::initializer_list<std::string_view> words) {
  for (int n = 0;; ++n) {
    std::string name = stringOf(p, FC_FAMILY, n);
    if (name.empty()) return false;
    for (std::string_view w : words)
      if (name.find(w) != std::string::npos) return true;
  }
}

// Lower is better: the regular upright style of a family before its bold or italic faces; the file
// name last, so that the choice does not depend on the order fontconfig lists fonts in.
auto styleRank(FcPattern* p) {
  int weight = intOf(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
  int slant = intOf(p, FC_SLANT, FC_SLANT_ROMAN);
  // Tuples compare left to right and false sorts before true, so slant outweighs weight: an
  // upright bold face (false, 120) ranks before a regular italic one (true, 0).
  return std::make_tuple(slant != FC_SLANT_ROMAN, std::abs(weight - FC_WEIGHT_REGULAR), stringOf(p, FC_FILE),
                         intOf(p, FC_INDEX, 0));
}

bool outline(FcPattern* p) {
  // FcPatternGetBool leaves b alone when the property is missing, so such a face counts as an
  // outline face.
  FcBool b = FcTrue;
  FcPatternGetBool(p, FC_OUTLINE, 0, &b);
  return b != FcFalse;
}

std::string xmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

struct FontCatalog::Config {
  FcConfig* fc = nullptr;
  ~Config() {
    if (fc) FcConfigDestroy(fc);
  }

  // The listed patterns hold only the properties named here. A helper that reads another one would
  // get its fallback for every face, so a new property must be added to this list too.
  FontSetPtr list(FcPattern* pattern) const {
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(
        FC_FILE, FC_INDEX, FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_OUTLINE, nullptr));
    return FontSetPtr(FcFontList(fc, pattern, objects.get()));
  }

  // Every outline face that covers Japanese.
  FontSetPtr japanese() const {
    PatternPtr pattern(FcPatternCreate());
    addJapanese(pattern.get());
    return list(pattern.get());
  }
};

FontCatalog::FontCatalog(std::unique_ptr<Config> config) : config_(std::move(config)) {}
// Defined here because unique_ptr needs the complete Config to destroy it, and the header only
// declares that type.
FontCatalog::~FontCatalog() = default;

std::unique_ptr<FontCatalog> FontCatalog::create(const std::vector<std::string>& folders, std::string* why) {
  auto config = std::make_unique<Config>();
  if (folders.empty()) {
    config->fc = FcInitLoadConfigAndFonts();
  } else {
    // A configuration of these folders alone, caching their scans where the system's configuration
    // caches the user's fonts (without a cache folder fontconfig complains on every scan).
    std::string xml = "<fontconfig><cachedir prefix=\"xdg\">fontconfig</cachedir>";
    // Unescaped, an ampersand or angle bracket in a folder name would break the XML.
    for (const std::string& folder : folders) xml += "<dir>" + xmlEscaped(folder) + "</dir>";
    xml += "</fontconfig>";
    config->fc = FcConfigCreate();
    // The folders must be parsed before FcConfigBuildFonts can scan them. If either step fails,
    // returning destroys `config`, which releases the FcConfig.
    if (config->fc && (!FcConfigParseAndLoadFromMemory(config->fc, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) ||
                       !FcConfigBuildFonts(config->fc))) {
      if (why) *why = "fontconfig cannot read the font folders";
      return nullptr;
    }
  }
  if (!config->fc) {
    if (why) *why = "fontconfig cannot start";
    return nullptr;
  }
  return std::unique_ptr<FontCatalog>(new FontCatalog(std::move(config)));
}

std::optional<FontRef> FontCatalog::family(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  PatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  addJapanese(pattern.get());
  FontSetPtr set = config_->list(pattern.get());
  FcPattern* best = nullptr;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    if (!outline(p) || stringOf(p, FC_FILE).empty()) continue;
    if (!best || styleRank(p) < styleRank(best)) best = p;
  }
  if (!best) return std::nullopt;
  return refOf(best);
}

std::optional<FontRef> FontCatalog::japaneseGothic() const {
  FontSetPtr set = config_->japanese();
  FcPattern* best = nullptr;
  // Compares the place in the preferred list first, then gothic before other designs, then fixed
  // pitch before proportional, then style. IPAGothic gets 0, Noto Sans CJK JP gets 3 and an
  // unlisted face gets 8, the list's size. Among unlisted faces a proportional sans (8, false,
  // true) therefore beats a fixed-pitch serif (8, true, false).
  auto rank = [](FcPattern* p) {
    size_t preferred = kPreferredGothics.size();
    for (size_t k = 0; k < kPreferredGothics.size(); ++k) {
      bool named = false;
      for (int n = 0; !named; ++n) {
        std::string f = stringOf(p, FC_FAMILY, n);
        if (f.empty()) break;
        // The temporary string supplies the null-terminated text the comparison needs and lives
        // until the call returns.
        named = FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(f.c_str()),
                                   reinterpret_cast<const FcChar8*>(std::string(kPreferredGothics[k]).c_str())) == 0;
      }
      if (named) {
        preferred = k;
        break;
      }
    }
    bool gothic = hasFamilyLike(p, {"Gothic", "Sans", "ゴシック"});
    return std::tuple_cat(std::make_tuple(preferred, !gothic, !fixedPitch(p)), styleRank(p));
  };
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    if (stringOf(p, FC_FILE).empty()) continue;
    if (!best || rank(p) < rank(best)) best = p;
  }
  if (!best) return std::nullopt;
  return refOf(best);
}

std::vector<FontRef> FontCatalog::fixedPitchJapanese() const {
  FontSetPtr set = config_->japanese();
  std::vector<FontRef> faces;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    if (!fixedPitch(p)) continue;
    FontRef ref = refOf(p);
    if (ref.family.empty() || ref.family.front() == '@') continue;  // '@' names are the vertical-writing faces
    faces.push_back(std::move(ref));
  }
  // Family comes first because std::unique below only drops neighbours. File and index settle
  // which face stands for a family: of a.ttf and b.ttf with one family name, a.ttf stays, whatever
  // order fontconfig listed them in.
  std::sort(faces.begin(), faces.end(), [](const FontRef& a, const FontRef& b) {
    return std::tie(a.family, a.file, a.index) < std::tie(b.family, b.file, b.index);
  });
  faces.erase(std::unique(faces.begin(), faces.end(), [](const FontRef& a, const FontRef& b) { return a.family == b.family; }),
              faces.end());
  return faces;
}

std::optional<FontRef> FontCatalog::describeFile(const std::string& file, std::string* why) {
  int count = 0;
  PatternPtr p(FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &count));
  if (!p) {
    if (why) *why = "not a font file fontconfig can read: " + file;
    return std::nullopt;
  }
  FontRef ref = refOf(p.get());
  // The reference carries the path exactly as the caller gave it, and index 0 because the query
  // above asked for the file's first face.
  ref.file = file;
  ref.index = 0;
  return ref;
}

}  // namespace zorv::platform
