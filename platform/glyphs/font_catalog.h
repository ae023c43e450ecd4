// What fontconfig knows about the installed fonts, asked in the few ways the glyph service needs.
// Names here are UTF-8; the service converts at its edge.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv::platform {

// One face inside a font file.
struct FontRef {
  std::string file;
  int index = 0;
  std::string family;  // the name to show: the Japanese family name when the font has one
};

class FontCatalog {
 public:
  // The system's configuration, or only the fonts of `folders` when it is not empty. Nothing plus a
  // reason when fontconfig cannot start.
  static std::unique_ptr<FontCatalog> create(const std::vector<std::string>& folders, std::string* why);
  ~FontCatalog();
  FontCatalog(const FontCatalog&) = delete;
  FontCatalog& operator=(const FontCatalog&) = delete;

  // The face of exactly this family (any of its names, case and blanks ignored), its regular upright
  // style first; nothing when no installed face that covers Japanese has the name.
  std::optional<FontRef> family(const std::string& name) const;

  // The installed Japanese face that best stands in for a missing one: a gothic family known to draw
  // well first, then any fixed-pitch sans, then any Japanese face. Nothing when none covers Japanese.
  std::optional<FontRef> japaneseGothic() const;

  // The fixed-pitch (monospace, dual or character-cell) outline faces that cover Japanese, one entry
  // per family, sorted by the name shown.
  std::vector<FontRef> fixedPitchJapanese() const;

  // The face fontconfig reads from a file that is not part of the catalogue (a pinned file).
  static std::optional<FontRef> describeFile(const std::string& file, std::string* why);

 private:
  struct Config;
  explicit FontCatalog(std::unique_ptr<Config> config);
  std::unique_ptr<Config> config_;
};

}  // namespace zorv::platform
