// The read lines of a game kept across runs, in "readlines.dat" of the game's data folder
// (save_folder.h): the bytes "ZORVREAD", the format's number 1, the count of keys, then each 64-bit
// key; numbers little-endian. A file that is not wholly that is set aside as "readlines.dat.damaged",
// named on stderr, and the game starts with no line read; one that cannot be read is left as it is
// and not written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace zorv::engine {

struct Engine;

// The keys of a file's bytes; nothing plus the reason when they are not such a file.
std::optional<std::unordered_set<uint64_t>> parseReadLines(std::span<const uint8_t> bytes, std::string* why);
std::vector<uint8_t> readLinesBytes(const std::unordered_set<uint64_t>& keys);

// Every start-up: the game's read lines, once per data folder.
void readReadLines(Engine& e);
// Shutdown: written when this run read a new line.
void writeReadLines(Engine& e);

}  // namespace zorv::engine
