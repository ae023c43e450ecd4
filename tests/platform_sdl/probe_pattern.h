// The picture the window probe presents and the screenshot check expects: a 640x480 picture given as a
// 24-bit bottom-up present, then a 160x120 picture given as a 32-bit top-down present at scale 2 into
// the bottom-right quarter. Blocks of 8 logical pixels alternate their blue, so a picture shifted or
// scaled by a single pixel shows at the block edges.
#pragma once

#include <cstdint>

namespace zorv::probe {

constexpr int kSmallWidth = 160, kSmallHeight = 120, kSmallX = 320, kSmallY = 240;

inline uint32_t bigPixel(int x, int y) {
  int bx = x / 8, by = y / 8;
  return (static_cast<uint32_t>(bx * 3 & 0xFF) << 16) | (static_cast<uint32_t>(by * 4 & 0xFF) << 8) |
         (((bx + by) & 1) ? 0xC0u : 0x40u);
}

inline uint32_t smallPixel(int sx, int sy) {
  int bx = sx / 4, by = sy / 4;
  return (static_cast<uint32_t>(0xFF - bx * 6) << 16) | (static_cast<uint32_t>(0x20 + by * 7) << 8) |
         (((bx + by) & 1) ? 0xE0u : 0x10u);
}

// What logical pixel (x, y) of the client shows after both presents.
inline uint32_t expectedPixel(int x, int y) {
  if (x >= kSmallX && y >= kSmallY) return smallPixel((x - kSmallX) / 2, (y - kSmallY) / 2);
  return bigPixel(x, y);
}

}  // namespace zorv::probe
