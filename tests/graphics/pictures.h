// Small helpers for building and looking at test pictures.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "engine/graphics/surface.h"

namespace zorv::testing {

using engine::Surface;

// 0x00RRGGBB of the pixel at (x, y) counted from the top, for 24-bit and palette pictures.
uint32_t pixelAt(const Surface& s, int x, int y);
void setPixel(Surface& s, int x, int y, uint32_t rgb);

// A 24-bit picture whose pixels are drawn from `colours` distinct values (few colours make colour
// keys match often), or fully random bytes when colours is 0.
Surface randomPicture(std::mt19937& rng, int w, int h, int colours = 0);
// An 8-bit picture with a random 256-entry table and indices drawn from `indices` values.
Surface randomPalettePicture(std::mt19937& rng, int w, int h, int indices);
Surface solidPicture(int w, int h, uint32_t rgb);

// Where two 24-bit pictures first differ, "" when they are equal.
std::string firstDifference(const Surface& a, const Surface& b);

}  // namespace zorv::testing
