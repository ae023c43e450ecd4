// A small ARGB picture the menu and the line editor are drawn into before they go to a texture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace zorv::platform {

struct Canvas {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom

  void resize(int w, int h);
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Clipped to the canvas.
  void fill(Rect r, uint32_t argb);
  // Mixes rgb over the pixel with coverage 0..255 (a glyph's grey level); clipped.
  void blend(int x, int y, uint8_t coverage, uint32_t rgb);
};

}  // namespace zorv::platform
