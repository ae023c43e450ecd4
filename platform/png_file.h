// PNG files of 0x00RRGGBB pictures: screenshots of the client picture, and golden pictures that tests
// compare against. Written as 8-bit RGB; any PNG can be read back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorv::platform {

struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Readers refuse pictures beyond this many pixels (a damaged header must not ask for gigabytes).
constexpr uint64_t kMaxPngPixels = uint64_t{1} << 26;

// The PNG bytes of width x height pixels (rows top to bottom, the top byte of each pixel ignored).
std::optional<std::vector<uint8_t>> encodePng(const uint32_t* pixels, int width, int height,
                                              std::string* why = nullptr);
// Writes the picture to path, through a temporary file beside it so that a failed write leaves no
// half-written picture behind.
bool writePng(const std::string& path, const uint32_t* pixels, int width, int height, std::string* why = nullptr);

// Nothing plus a reason for anything that is not a whole PNG. Grey and palette pictures become RGB;
// transparent pixels are composed onto black.
std::optional<PngPicture> decodePng(std::span<const uint8_t> data, std::string* why = nullptr);
std::optional<PngPicture> readPng(const std::string& path, std::string* why = nullptr);

}  // namespace zorv::platform
