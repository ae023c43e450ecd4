/*
 * Finds a zip's central directory from the back of the file and turns its entries into names with
 * the offsets of their local headers. The end record, or its zip64 form when one of its fields is
 * full, gives the entry count, length and start; the directory is then read in one piece and
 * walked entry by entry. Reads go by absolute offset, so the file position of fd neither matters
 * nor moves.
 */
#include "zip_directory.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace zorv::archive {

namespace {

constexpr uint64_t kLargestDirectory = uint64_t{256} << 20;
constexpr size_t kEndRecord = 22, kLargestComment = 65535, kZip64End = 56, kZip64Locator = 20, kDirectoryEntry = 46;

uint64_t le(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// The size of the vector is the number of bytes wanted. A short read goes round again; an error or
// the end of the file before it is full gives false.
bool readAt(int fd, uint64_t at, std::vector<uint8_t>& into) {
  size_t done = 0;
  while (done < into.size()) {
    ssize_t n = ::pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(at + done));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The local header offset of one directory entry: the 32-bit field, or its zip64 extra field when
// that says 0xFFFFFFFF.
uint64_t localOffset(const uint8_t* e, const uint8_t* extra, size_t extraLength) {
  uint64_t offset = le(e + 42, 4);
  if (offset != 0xFFFFFFFFu) return offset;
  for (size_t at = 0; at + 4 <= extraLength;) {
    size_t id = le(extra + at, 2), length = le(extra + at + 2, 2);
    if (at + 4 + length > extraLength) break;
    if (id == 1) {
      // Only the fields whose 32-bit forms are 0xFFFFFFFF are there, in this order.
      size_t field = at + 4;
      // With both sizes full the offset comes 16 bytes into the field data, which must then hold
      // at least 24.
      if (le(e + 24, 4) == 0xFFFFFFFFu) field += 8;
      if (le(e + 20, 4) == 0xFFFFFFFFu) field += 8;
      return field + 8 <= at + 4 + length ? le(extra + field, 8) : UINT64_MAX;
    }
    at += 4 + length;
  }
  return UINT64_MAX;
}

}  // namespace

std::unordered_map<std::string, uint64_t> zipLocalHeaders(int fd, uint64_t size) {
  std::unordered_map<std::string, uint64_t> offsets;
  if (size < kEndRecord) return offsets;
  std::vector<uint8_t> tail(static_cast<size_t>(std::min<uint64_t>(size, kEndRecord + kLargestComment)));
  if (!readAt(fd, size - tail.size(), tail)) return offsets;
  size_t end = tail.size() - kEndRecord + 1;
  // Searches backwards from the last place where 22 bytes fit. When no signature is found, the
  // last decrement wraps end to SIZE_MAX.
  while (end-- > 0 && le(tail.data() + end, 4) != 0x06054b50u) {
  }
  if (end == SIZE_MAX) return offsets;
  const uint8_t* e = tail.data() + end;
  uint64_t count = le(e + 10, 2), length = le(e + 12, 4), start = le(e + 16, 4);
  if (start == 0xFFFFFFFFu || count == 0xFFFFu || length == 0xFFFFFFFFu) {
    const uint64_t locatorAt = size - tail.size() + end;
    std::vector<uint8_t> locator(kZip64Locator), record(kZip64End);
    if (locatorAt < kZip64Locator || !readAt(fd, locatorAt - kZip64Locator, locator) ||
        le(locator.data(), 4) != 0x07064b50u || !readAt(fd, le(locator.data() + 8, 8), record) ||
        le(record.data(), 4) != 0x06064b50u)
      return offsets;
    count = le(record.data() + 32, 8);
    length = le(record.data() + 40, 8);
    start = le(record.data() + 48, 8);
  }
  // The order counts: start is compared with size first, so that size - start cannot wrap.
  if (length > kLargestDirectory || start > size || length > size - start) return offsets;
  std::vector<uint8_t> directory(static_cast<size_t>(length));
  if (!readAt(fd, start, directory)) return offsets;
  size_t at = 0;
  for (uint64_t i = 0; i < count; ++i) {
    if (at + kDirectoryEntry > directory.size() || le(directory.data() + at, 4) != 0x02014b50u) return {};
    const uint8_t* d = directory.data() + at;
    size_t nameLength = le(d + 28, 2), extraLength = le(d + 30, 2), commentLength = le(d + 32, 2);
    if (at + kDirectoryEntry + nameLength + extraLength + commentLength > directory.size()) return {};
    std::string name(reinterpret_cast<const char*>(d + kDirectoryEntry), nameLength);
    uint64_t offset = localOffset(d, d + kDirectoryEntry + nameLength, extraLength);
    // An offset outside the file, UINT64_MAX from localOffset among them, drops only this name,
    // while a broken entry above empties the whole result.
    if (offset < size) offsets.try_emplace(std::move(name), offset);
    at += kDirectoryEntry + nameLength + extraLength + commentLength;
  }
  return offsets;
}

}  // namespace zorv::archive
