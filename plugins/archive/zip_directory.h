// Where each entry of a zip archive starts: the offsets of the local headers, as its central
// directory gives them. With them one entry is read without going through every header before it,
// which in an archive of many thousands of entries costs more than the entry itself.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace zorv::archive {

// The local header offset of each name (the bytes stored, first entry of a name winning) in the zip
// read from `fd`, `size` bytes long; empty when it is no zip or its directory does not hold together.
std::unordered_map<std::string, uint64_t> zipLocalHeaders(int fd, uint64_t size);

}  // namespace zorv::archive
