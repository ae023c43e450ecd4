/*
 * Turns a tree of PNG files into a sorted text list and compares two such lists. `manifestOf`
 * walks the tree, decodes each picture and writes one line for it. `manifestDifferences` reads
 * both texts back with `parse` and compares them path by path, so the order of lines in the kept
 * text does not matter.
 */
#include "tests/support/golden_manifest.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>

#include "platform/png_file.h"

namespace zorv::testing {

namespace fs = std::filesystem;

namespace {

// FNV-1a over the pixels' bytes, low byte first: the same picture gives the same hash whatever
// compression or metadata its file was written with.
uint64_t pixelHash(const platform::PngPicture& p) {
  uint64_t h = 0xcbf29ce484222325u;
  for (uint32_t px : p.pixels)
    for (int shift = 0; shift < 32; shift += 8) h = (h ^ ((px >> shift) & 0xFF)) * 0x100000001b3u;
  return h;
}

// PATH -> "WIDTHxHEIGHT HASH", or the line's number for a line that is not of that form.
struct Entries {
  std::map<std::string, std::string, std::less<>> byPath;
  std::vector<size_t> malformed;
};

// Splits at the first space: "a.png 4x3 0f" gives the key "a.png" and the value "4x3 0f". If a
// path is listed twice, `emplace` keeps the first entry.
Entries parse(std::string_view text) {
  Entries out;
  size_t number = 0;
  while (!text.empty()) {
    // Without a final newline `find` gives npos; both `min` calls clamp to what is left, so the
    // last line is still read and the loop ends.
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // Counted before comments and blank lines are skipped, so the number is the line's place in
    // the file.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const size_t space = line.find(' ');
    if (space == 0 || space == std::string_view::npos || line.find(' ', space + 1) == std::string_view::npos)
      out.malformed.push_back(number);
    else
      out.byPath.emplace(line.substr(0, space), line.substr(space + 1));
  }
  return out;
}

}  // namespace

std::optional<std::string> manifestOf(const fs::path& root, std::string* why) {
  std::vector<std::string> paths;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root / "tests", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".png" && it->is_regular_file(ec))
      paths.push_back(it->path().lexically_relative(root).generic_string());
  if (ec) {
    *why = (root / "tests").string() + ": " + ec.message();
    return std::nullopt;
  }
  // Directory iteration has no fixed order; sorting makes the same pictures give the same text.
  std::sort(paths.begin(), paths.end());
  std::string text = "# Every golden picture under tests/: path, width x height, a hash of its pixels.\n# Written by " +
                     std::string(kRegenerateManifest) + "; a commit that changes a line says why.\n";
  for (const std::string& path : paths) {
    std::string reason;
    auto picture = platform::readPng((root / path).string(), &reason);
    if (!picture) {
      *why = path + ": " + reason;
      return std::nullopt;
    }
    // The longest line takes 42 characters and the terminator, with two 11-character ints and 16
    // hash digits.
    char line[64];
    std::snprintf(line, sizeof line, " %dx%d %016" PRIx64 "\n", picture->width, picture->height, pixelHash(*picture));
    text += path + line;
  }
  return text;
}

// Malformed kept lines come first, then new or changed pictures, then missing ones, the last two
// groups in path order. A picture whose kept line is malformed is also reported as not in the
// manifest.
std::vector<std::string> manifestDifferences(std::string_view kept, std::string_view now) {
  const Entries was = parse(kept), is = parse(now);
  std::vector<std::string> out;
  for (size_t number : was.malformed)
    out.push_back(std::string(kGoldenManifest) + ":" + std::to_string(number) + ": not \"PATH WIDTHxHEIGHT HASH\"");
  for (const auto& [path, picture] : is.byPath) {
    auto it = was.byPath.find(path);
    if (it == was.byPath.end())
      out.push_back(path + ": not in the manifest");
    else if (it->second != picture)
      out.push_back(path + ": " + it->second + " in the manifest, " + picture + " now");
  }
  for (const auto& [path, picture] : was.byPath)
    if (!is.byPath.contains(path)) out.push_back(path + ": in the manifest, but there is no such picture");
  return out;
}

}  // namespace zorv::testing
