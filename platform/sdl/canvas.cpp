/*
 * Sizes the pixel array and writes into it, clipping rectangles and single pixels to the canvas so
 * that callers may pass positions partly or wholly outside it.
 */
#include "platform/sdl/canvas.h"

#include <algorithm>

namespace zorv::platform {

void Canvas::resize(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  pixels.assign(static_cast<size_t>(width) * height, 0);
}

void Canvas::fill(Rect r, uint32_t argb) {
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
  if (x1 <= x0 || y1 <= y0) return;
  for (int y = y0; y < y1; ++y) std::fill_n(pixels.begin() + static_cast<ptrdiff_t>(y) * width + x0, x1 - x0, argb);
}

void Canvas::blend(int x, int y, uint8_t coverage, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width || y >= height || coverage == 0) return;
  uint32_t& d = pixels[static_cast<size_t>(y) * width + x];
  // The pixel keeps its own alpha; only the three colour bytes are mixed.
  uint32_t out = d & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t a = (d >> shift) & 0xFF, b = (rgb >> shift) & 0xFF;
    // Adding 127 rounds to the nearest value: white over black at coverage 128 gives (32640 + 127)
    // / 255 = 128.
    out |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
  }
  d = out;
}

}  // namespace zorv::platform
