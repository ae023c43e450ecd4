// BMP files: the reader of pictures from games (1, 4, 8, 16, 24 and 32 bits, uncompressed; compressed
// files keep zero pixels), and the writer of 24-bit pictures.
//
// The reader takes outside input: it checks the headers against the file's size and against limits
// no engine picture comes near, and refuses a file it cannot use instead of reading past its end. A
// file whose pixel data is merely cut short loads what is there; the missing rows stay zero, as they
// do for compressed files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/surface.h"

namespace zorv {
class Serializer;
}

namespace zorv::engine {

struct BmpFileHeader {
  uint16_t type = 0x4D42;  // "BM"
  uint32_t size = 0;
  uint16_t reserved1 = 0, reserved2 = 0;
  uint32_t offBits = 54;
};

// The 14-byte file header and the 40-byte info header, in either direction.
void syncBmpHeaders(Serializer& s, BmpFileHeader& file, BmpInfoHeader& info);

constexpr int kMaxBmpSide = 32768;
constexpr int64_t kMaxBmpPixelBytes = int64_t{64} << 20;

// How many leading bytes of a file decodeBmp reads, judged from at least its first 54 bytes; nothing
// plus a reason when the headers already show the file unusable.
std::optional<size_t> bmpBytesUsed(std::span<const uint8_t> head, std::string* why);

// Replaces the picture of `out` (its attributes stay) with the BMP file in `file`. On failure `out`
// is unchanged and `why` says what is wrong.
bool decodeBmp(std::span<const uint8_t> file, Surface& out, std::string* why);

enum class LoadResult { Loaded, Missing, Unusable };

// Reads a BMP file from the file system into `out` (its attributes stay). The previous picture is
// released whatever the outcome.
LoadResult loadBmp(const std::string& path, Surface& out, std::string* why = nullptr);

// The bytes of a 24-bit Surface as a BMP file: headers without a colour table, then the pixel rows.
std::vector<uint8_t> encodeBmp(const Surface& s);
// Writes a 24-bit Surface to a BMP file (overwriting). False with a reason when it cannot, or when the
// Surface is not 24 bits.
bool saveBmp(const Surface& s, const std::string& path, std::string* why = nullptr);

}  // namespace zorv::engine
