// One glyph rendering: coverage 0-255 per pixel, white on black, and the one operation both the
// renderer and the engine apply to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorv::platform {

// Row-major from the top, `width` bytes a row.
struct GlyphCanvas {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  const uint8_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
};

// Draws the canvas over itself one pixel to the right, white over what is there: each pixel becomes
// d + mul(s, 255 - d), where s is its left neighbour before this strike and mul(a, b) = floor(a b / 255).
// A face drawn at bold weight without a bold face of its own is struck so, and bold text is drawn a
// second time so.
void overstrike(GlyphCanvas& canvas);

}  // namespace zorv::platform
