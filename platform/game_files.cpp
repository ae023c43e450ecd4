#include "platform/game_files.h"

#include <filesystem>

#include "common/regular_file.h"
#include "common/sjis.h"
#include "platform/folder_listings.h"

namespace zorv::platform {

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

fs::path under(const std::string& folder, const fs::path& name) {
  if (folder.empty() || name.is_absolute()) return name;
  return fs::path(folder) / name;
}

// Walks the name one component at a time from `folder`, taking the entry whose name matches without
// regard to ASCII case where the exact name is missing.
std::optional<std::string> findIgnoringCase(const std::string& name, const std::string& folder) {
  fs::path wanted(name);
  fs::path at = wanted.is_absolute() ? wanted.root_path() : (folder.empty() ? fs::path(".") : fs::path(folder));
  for (const fs::path& part : wanted.relative_path()) {
    if (part.empty() || part == ".") continue;
    std::error_code ec;
    if (fs::exists(at / part, ec)) {
      at /= part;
      continue;
    }
    std::optional<std::string> match = FolderListings::shared().find(at.string(), asciiLower(part.string(), false));
    if (!match) return std::nullopt;
    at /= *match;
  }
  if (!isFile(at)) return std::nullopt;
  return at.lexically_normal().string();
}

// Only as much as `into` holds is read, so the file's own size does not matter.
long readAll(const char* path, std::span<uint8_t> into) {
  std::optional<RegularFile> file = RegularFile::open(path, kNoSizeLimit);
  return file ? file->read(into) : -1;
}

}  // namespace

std::string gamePathFor(std::string_view sjisName) { return withSlashes(sjisToUtf8(sjisName)); }

std::optional<std::string> findGameFile(std::string_view sjisName, const std::string& folder) {
  if (sjisName.empty()) return std::nullopt;
  std::string utf8 = gamePathFor(sjisName);
  if (fs::path exact = under(folder, utf8); isFile(exact)) return exact.string();
  if (auto p = findIgnoringCase(utf8, folder)) return p;
  // A game copied without converting its file names keeps them in Shift-JIS bytes.
  std::string raw(sjisName);
  if (raw != utf8 && isFile(under(folder, raw))) return under(folder, raw).string();
  return std::nullopt;
}

long readGameFile(std::string_view sjisName, std::span<uint8_t> into) {
  if (sjisName.empty()) return -1;
  // Plain ASCII names (the usual case, read every frame by some programs) need no conversion and no
  // heap: a fixed buffer suffices.
  char plain[512];
  bool ascii = sjisName.size() < sizeof plain;
  for (size_t i = 0; ascii && i < sjisName.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(sjisName[i]);
    if (c >= 0x80) ascii = false;
    plain[i] = c == '\\' ? '/' : static_cast<char>(c);
  }
  if (ascii) {
    plain[sjisName.size()] = '\0';
    long n = readAll(plain, into);
    if (n >= 0) return n;
  }
  std::optional<std::string> path = findGameFile(sjisName);
  return path ? readAll(path->c_str(), into) : -1;
}

}  // namespace zorv::platform
