/*
 * Reads the header fields one by one, refuses the picture at the first that fails its check, and
 * copies bytes only after the last check has passed. The checks build on each other: the later
 * size arithmetic relies on the ranges tested before it. The result is a 14-byte file header, then
 * the info header with its colour table, then the pixel rows, both taken over unchanged.
 */
#include "engine/media/dib_check.h"

#include <cstdlib>

namespace zorv::engine {

namespace {

// Little-endian read with no bounds check of its own; the 40-byte minimum tested first covers the
// offsets used below.
uint32_t le(std::span<const uint8_t> b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}

void put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::optional<std::vector<uint8_t>> bmpFromDib(std::span<const uint8_t> info, std::span<const uint8_t> bits,
                                               std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<std::vector<uint8_t>> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (info.size() < 40) return fail("a header block shorter than a bitmap header");
  uint32_t headerSize = le(info, 0, 4);
  if (headerSize < 40 || headerSize > info.size()) return fail("a header size outside its block");
  int32_t width = static_cast<int32_t>(le(info, 4, 4));
  int32_t height = static_cast<int32_t>(le(info, 8, 4));
  uint16_t bitCount = static_cast<uint16_t>(le(info, 14, 2));
  uint32_t compression = le(info, 16, 4);
  uint32_t coloursUsed = le(info, 32, 4);
  // A negative height (rows stored top-down) is let through, so only zero is refused. The limits
  // also keep the size products below far from overflowing.
  if (width <= 0 || height == 0 || width > 32768 || height < -32768 || height > 32768)
    return fail("a picture size out of range");
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return fail("an unknown pixel depth");
  if (compression != 0) return fail("compressed pixels");
  // Up to 8 bits a count of 0 means the full table: 4 bits give 16 entries, 64 bytes.
  uint32_t colours = bitCount <= 8 ? (coloursUsed != 0 ? coloursUsed : 1u << bitCount) : coloursUsed;
  if (colours > 256) return fail("a colour table longer than 256 entries");
  uint64_t tableBytes = uint64_t{colours} * 4;
  if (headerSize + tableBytes > info.size()) return fail("a colour table outside its block");
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes.
  uint64_t stride = ((uint64_t{bitCount} * static_cast<uint64_t>(width) + 31) / 32) * 4;
  uint64_t pixelBytes = stride * static_cast<uint64_t>(std::abs(height));
  if (pixelBytes > bits.size()) return fail("pixels outside their block");
  if (pixelBytes > (uint64_t{64} << 20)) return fail("a picture too large");

  std::vector<uint8_t> file;
  uint32_t offBits = static_cast<uint32_t>(14 + headerSize + tableBytes);
  file.reserve(offBits + pixelBytes);
  put(file, 0x4D42, 2);
  put(file, static_cast<uint32_t>(offBits + pixelBytes), 4);
  put(file, 0, 4);
  put(file, offBits, 4);
  file.insert(file.end(), info.begin(), info.begin() + static_cast<ptrdiff_t>(headerSize + tableBytes));
  file.insert(file.end(), bits.begin(), bits.begin() + static_cast<ptrdiff_t>(pixelBytes));
  return file;
}

}  // namespace zorv::engine
