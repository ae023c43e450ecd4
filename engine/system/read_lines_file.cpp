/*
 * Converts a set of 64-bit keys to bytes and back, and carries it between e.script.readLines and
 * the data folder. readReadLines fills the set through parseReadLines, and writeReadLines later
 * stores it through readLinesBytes. Both work on the same ReadLines: its folder tells whether this
 * game's file was already taken up, and its unwritable flag, set by a load that could neither use
 * the file nor move it away, holds back the later write.
 */
#include "engine/system/read_lines_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/byte_io.h"
#include "engine/core/engine.h"
#include "engine/system/save_folder.h"

namespace zorv::engine {

namespace {

constexpr char kFileName[] = "readlines.dat";
constexpr char kMagic[8] = {'Z', 'O', 'R', 'V', 'R', 'E', 'A', 'D'};
constexpr uint32_t kFormat = 1;
constexpr size_t kHeaderBytes = sizeof kMagic + 8;

}  // namespace

std::optional<std::unordered_set<uint64_t>> parseReadLines(std::span<const uint8_t> bytes, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<std::unordered_set<uint64_t>> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  ByteReader r(bytes);
  char magic[sizeof kMagic];
  uint32_t format = 0, count = 0;
  if (!r.readBytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0)
    return fail("it does not start with ZORVREAD");
  if (!r.readU32(format) || format != kFormat) return fail("its format " + std::to_string(format) + " is not 1");
  if (!r.readU32(count)) return fail("it ends before the count of its lines");
  // The product is taken in 64 bits because a count of 0x20000000 times 8 would wrap to 0 in 32.
  // The size must match exactly: 3 keys need 24 bytes, and 23 or 25 are refused. Passing this also
  // bounds the reserve by the file's real size and lets the loop read without checking each
  // number.
  if (r.remaining() != uint64_t{count} * 8)
    return fail("it holds " + std::to_string(r.remaining()) + " bytes for " + std::to_string(count) + " lines");
  std::unordered_set<uint64_t> keys;
  keys.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t low = 0, high = 0;
    r.readU32(low);
    r.readU32(high);
    // The cast comes before the shift, since a 32-bit value cannot be shifted by 32. High 1 and
    // low 2 give 0x100000002.
    keys.insert(uint64_t{high} << 32 | low);
  }
  return keys;
}

std::vector<uint8_t> readLinesBytes(const std::unordered_set<uint64_t>& keys) {
  // Sorted, so that the same lines always make the same file.
  std::vector<uint64_t> sorted(keys.begin(), keys.end());
  std::sort(sorted.begin(), sorted.end());
  ByteWriter w;
  w.writeBytes(kMagic, sizeof kMagic);
  w.writeU32(kFormat);
  w.writeU32(static_cast<uint32_t>(sorted.size()));
  for (uint64_t k : sorted) {
    w.writeU32(static_cast<uint32_t>(k));
    w.writeU32(static_cast<uint32_t>(k >> 32));
  }
  return w.take();
}

void readReadLines(Engine& e) {
  ReadLines& read = e.script.readLines;
  std::optional<std::string> folder = fallbackFolder();
  // A second start-up in the same folder keeps the keys gathered so far; another folder starts
  // from an empty set, so two games' keys never mix.
  if (!folder || *folder == read.folder) return;
  read = ReadLines{};
  read.folder = *folder;
  std::optional<std::string> path = dataFile(kFileName);
  if (!path) return;
  std::string why;
  std::optional<std::vector<uint8_t>> bytes = readFile(*path, &why);
  if (!bytes) {
    std::fprintf(stderr, "zorvel: cannot read %s: %s; the lines read in this run are not kept\n", path->c_str(),
                 why.c_str());
    // The keys in the file are unknown here, so a write at shutdown would replace them with this
    // run's alone.
    read.unwritable = true;
    return;
  }
  if (std::optional<std::unordered_set<uint64_t>> keys = parseReadLines(*bytes, &why)) {
    read.keys = std::move(*keys);
    return;
  }
  const std::string aside = *path + ".damaged";
  std::error_code ec;
  std::filesystem::rename(*path, aside, ec);
  std::fprintf(stderr, "zorvel: %s is damaged (%s); %s, and no line counts as read\n", path->c_str(), why.c_str(),
               ec ? "it is left as it is" : ("it is kept as " + aside).c_str());
  // After a successful rename the name is free and a new file may be written. After a failed one
  // the damaged file still holds the name and must not be overwritten.
  read.unwritable = bool(ec);
}

void writeReadLines(Engine& e) {
  const ReadLines& read = e.script.readLines;
  // The folder is the game's, as the start-up found it: the current folder is still that game's.
  if (!read.changed || read.unwritable || read.folder.empty()) return;
  std::string why;
  if (!writeDataFile(kFileName, readLinesBytes(read.keys), &why))
    std::fprintf(stderr, "zorvel: cannot write %s/%s: %s\n", read.folder.c_str(), kFileName, why.c_str());
}

}  // namespace zorv::engine
