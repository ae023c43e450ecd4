// Pictures for CG files: an 8-bit image and its 256-entry palette, from a PNG. An indexed PNG is
// used as it is (its indices and its palette); any other is quantised to at most 255 colours, its
// transparent pixels (alpha below 128) becoming index 255.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/cgbuild/cg_format.h"

namespace zorv::cgbuild {

constexpr uint8_t kTransparent = 255;

struct Picture {
  CgImage image;
  std::array<uint32_t, 256> palette{};  // 0x00RRGGBB
};

std::optional<Picture> decodePicture(std::span<const uint8_t> png, std::string* why);

// An indexed PNG of the picture (8 bits a pixel, its 256-entry palette): what the builder reads
// back as it is.
std::optional<std::vector<uint8_t>> encodeIndexedPng(const Picture& pic, std::string* why);

// Quantises 0xAARRGGBB pixels (alpha 0xFF opaque) to at most 255 colours.
Picture quantise(const std::vector<uint32_t>& argb, int width, int height);

}  // namespace zorv::cgbuild
