/*
 * Allocates picture buffers, fills rectangles with one colour and copies parts of one picture into
 * another. Callers count rows from the top while the buffer begins with the bottom row, so pixels
 * are reached through rowFromTop. create sets the sizes, the colour table and the pixels together,
 * and the drawing methods rely on them agreeing. fill and copyFrom leave the picture untouched
 * when it is not 24 bits deep, and clip before they touch a row.
 */
#include "engine/graphics/surface.h"

#include <algorithm>
#include <cstring>

namespace zorv::engine {

namespace {

int paletteEntriesFor(int bitCount) {
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

// Clips a copy of (sx, sy, w, h) at (x, y) to both pictures; false when nothing is left.
bool clipCopy(int& x, int& y, int& w, int& h, int& sx, int& sy, int srcW, int srcH, int dstW, int dstH) {
  // Cutting one side's start moves the other side's by the same amount, so pixels keep their
  // partners: sx = -5, x = 10, w = 20 becomes sx = 0, x = 15, w = 15.
  if (sx < 0) { x -= sx; w += sx; sx = 0; }
  if (sy < 0) { y -= sy; h += sy; sy = 0; }
  if (x < 0) { sx -= x; w += x; x = 0; }
  if (y < 0) { sy -= y; h += y; y = 0; }
  // A copy wholly past an edge ends up with a zero or negative size here, which the return value
  // reports.
  w = std::min({w, srcW - sx, dstW - x});
  h = std::min({h, srcH - sy, dstH - y});
  return w > 0 && h > 0;
}

// Converts `count` pixels of any depth starting at column sx of a source row to 24-bit pixels.
void convertRow(const Surface& src, const uint8_t* row, int sx, int count, uint8_t* out) {
  const uint8_t* pal = src.colours.data();
  auto fromPalette = [&](unsigned index, uint8_t* d) {
    if (index < src.colours.size() / 4) {
      std::memcpy(d, pal + index * 4, 3);
    } else {
      d[0] = d[1] = d[2] = 0;
    }
  };
  for (int i = 0; i < count; ++i, out += 3) {
    int c = sx + i;
    switch (src.bitCount()) {
      // The leftmost pixel sits in the highest bit: column 10 is in byte 1, shifted down by 5.
      case 1: fromPalette((row[c >> 3] >> (7 - (c & 7))) & 1, out); break;
      case 4: fromPalette((row[c >> 1] >> ((c & 1) ? 0 : 4)) & 15, out); break;
      case 8: fromPalette(row[c], out); break;
      case 16: {
        unsigned v = row[c * 2] | (row[c * 2 + 1] << 8);
        // Repeating the top bits at the bottom makes full intensity reach 255 (248 | 7) instead of
        // 248.
        auto expand = [](unsigned five) { return static_cast<uint8_t>((five << 3) | (five >> 2)); };
        out[0] = expand(v & 31);
        out[1] = expand((v >> 5) & 31);
        out[2] = expand((v >> 10) & 31);
        break;
      }
      case 32: std::memcpy(out, row + c * 4, 3); break;
      default: std::memcpy(out, row + c * 3, 3); break;
    }
  }
}

}  // namespace

void Surface::create(int w, int h, int bitCount) {
  release();
  w = std::max(w, 0);
  h = std::max(h, 0);
  info = BmpInfoHeader{};
  info.width = w;
  info.height = h;
  info.bitCount = static_cast<uint16_t>(bitCount);
  width = w;
  height = h;
  paletteEntries = paletteEntriesFor(bitCount);
  colours.assign(static_cast<size_t>(paletteEntries) * 4, 0);
  // Padding counts: 5 pixels at 24 bits take 15 bytes, the stride is 16, and 3 rows need 48.
  imageBytes = strideFor(w, bitCount) * h;
  bits.assign(static_cast<size_t>(imageBytes), 0);
}

void Surface::release() {
  // The fresh header has bitCount 0, which is what empty() tests.
  info = BmpInfoHeader{};
  colours.clear();
  colours.shrink_to_fit();
  bits.clear();
  bits.shrink_to_fit();
  width = height = imageBytes = 0;
}

int Surface::cellWidth() const {
  // A cell count below 1 is taken as 1, which avoids dividing by zero.
  int w = width / std::max(cells, 1);
  return transMode == TransMode::Alpha ? w / 2 : w;
}

void Surface::fill(int left, int top, int right, int bottom, uint32_t colorref) {
  if (bitCount() != 24) return;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width);
  bottom = std::min(bottom, height);
  if (left >= right || top >= bottom) return;
  const Bgr c = bgrOf(colorref);
  const size_t bytes = static_cast<size_t>(right - left) * 3;
  if (c.b == c.g && c.g == c.r) {
    for (int y = top; y < bottom; ++y) std::memset(rowFromTop(y) + left * 3, c.b, bytes);
    return;
  }
  // One row by doubling its pattern, then copied: a colour a byte at a time costs a screen's worth
  // of stores for every background.
  uint8_t* first = rowFromTop(top) + left * 3;
  first[0] = c.b;
  first[1] = c.g;
  first[2] = c.r;
  // Each pass copies what is already there, the last one only the rest: 30 bytes grow as 3, 6, 12,
  // 24, 30. Source and target never overlap.
  for (size_t n = 3; n < bytes; n *= 2) std::memcpy(first + n, first, std::min(n, bytes - n));
  for (int y = top + 1; y < bottom; ++y) std::memcpy(rowFromTop(y) + left * 3, first, bytes);
}

void Surface::copyFrom(int x, int y, int w, int h, const Surface& src, int sx, int sy) {
  if (bitCount() != 24 || src.empty()) return;
  if (!clipCopy(x, y, w, h, sx, sy, src.width, src.height, width, height)) return;
  const size_t rowBytes = static_cast<size_t>(w) * 3;
  // The block starts at the part's last row, which has the lowest address.
  if (src.bitCount() == 24 && sx == 0 && x == 0 && rowBytes == static_cast<size_t>(stride()) &&
      rowBytes == static_cast<size_t>(src.stride())) {
    // Whole unpadded rows on both sides are one block: one large copy beats a copy per row.
    std::memmove(rowFromTop(y + h - 1), src.rowFromTop(sy + h - 1), rowBytes * h);
    return;
  }
  for (int row = 0; row < h; ++row) {
    const uint8_t* s = src.rowFromTop(sy + row);
    uint8_t* d = rowFromTop(y + row) + x * 3;
    if (src.bitCount() == 24) {
      std::memmove(d, s + sx * 3, static_cast<size_t>(w) * 3);
    } else {
      convertRow(src, s, sx, w, d);
    }
  }
}

}  // namespace zorv::engine
