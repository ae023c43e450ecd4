#include "engine/graphics/game_files.h"

#include <filesystem>

#include "common/sjis.h"

namespace zorv::engine {

namespace fs = std::filesystem;

namespace {

std::string withSlashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Walks the path one component at a time, taking the entry whose name matches without regard to
// ASCII case where the exact name is missing.
std::optional<std::string> findIgnoringCase(const std::string& path) {
  fs::path wanted(path);
  fs::path at = wanted.is_absolute() ? wanted.root_path() : fs::path(".");
  for (const fs::path& part : wanted.relative_path()) {
    if (part.empty() || part == ".") continue;
    std::error_code ec;
    if (fs::exists(at / part, ec)) {
      at /= part;
      continue;
    }
    std::string lower = asciiLower(part.string(), false);
    std::optional<fs::path> match;
    for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
      if (asciiLower(it->path().filename().string(), false) == lower) {
        match = it->path();
        break;
      }
    }
    if (!match) return std::nullopt;
    at = *match;
  }
  if (!isFile(at)) return std::nullopt;
  std::string found = at.lexically_normal().string();
  return found;
}

}  // namespace

std::string gamePathFor(std::string_view sjisName) { return withSlashes(sjisToUtf8(sjisName)); }

std::optional<std::string> findGameFile(std::string_view sjisName) {
  if (sjisName.empty()) return std::nullopt;
  std::string utf8 = gamePathFor(sjisName);
  if (isFile(utf8)) return utf8;
  if (auto p = findIgnoringCase(utf8)) return p;
  // A game copied without converting its file names keeps them in Shift-JIS bytes.
  std::string raw(sjisName);
  if (raw != utf8 && isFile(raw)) return raw;
  return std::nullopt;
}

}  // namespace zorv::engine
