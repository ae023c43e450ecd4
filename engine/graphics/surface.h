// Every picture the engine holds is a Surface: a bottom-up pixel buffer in the layout of a BMP file's
// pixel data (rows padded to 4 bytes, the first row in memory the bottom row of the picture, 24-bit
// pixels blue-green-red), plus the drawing attributes an image tag gives it. Surfaces the engine makes
// itself are 24 bits per pixel; a Surface loaded from a file keeps the file's depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorv::engine {

// How drawTo treats the source. The numbers are those scripts and saved games use.
enum class TransMode : int32_t { LeftUp = 0, Alpha = 1, ColourKey = 2, Copy = 3 };

// The BMP info header, field for field.
struct BmpInfoHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t clrUsed = 0;
  uint32_t clrImportant = 0;
};

// An inclusive rectangle of screen pixels (right and bottom belong to it).
struct InclusiveRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const InclusiveRect&) const = default;
};

struct Surface {
  uint32_t animStart = 0;  // ms: time of the last cell change
  int32_t animDir = 1;     // +1 or -1: the direction the cell index steps
  int32_t keyR = 0, keyG = 0, keyB = 0;  // colour key of a 24-bit picture
  int32_t keyIndex = 0;                  // colour key of an 8-bit picture
  BmpInfoHeader info;            // bitCount 0 while the Surface is empty
  std::vector<uint8_t> colours;  // colour table, 4 bytes (blue, green, red, 0) per entry
  std::vector<uint8_t> bits;     // imageBytes bytes of pixels
  int32_t width = 0, height = 0;  // the whole picture, all cells
  int32_t imageBytes = 0;
  int32_t paletteEntries = 0;  // 2, 16 or 256 for 1-, 4- and 8-bit pictures, else 0
  TransMode transMode = TransMode::Copy;
  int32_t alphaLevel = -1;  // -1: no blending; 0..255: opacity of the whole picture
  int32_t cell = 0;
  int32_t cells = 1;
  int32_t cellTime = 0;            // ms per cell; -1 when cellTimes applies
  std::vector<int32_t> cellTimes;  // per-cell times, or empty
  int32_t loopMode = 0;            // 0 wrap, 1 stop on the last cell, 2 ping-pong

  bool empty() const { return info.bitCount == 0; }
  int bitCount() const { return info.bitCount; }
  // Bytes per row, padded to a multiple of 4.
  int stride() const { return strideFor(width, info.bitCount); }
  static int strideFor(int width, int bitCount) { return ((bitCount * width + 31) / 32) * 4; }

  // Drops the picture and makes a zero-filled one (24 bits unless told otherwise, palette depths get a
  // black colour table). The attributes are kept.
  void create(int w, int h, int bitCount = 24);
  // Drops the picture; the Surface becomes empty. The attributes are kept.
  void release();

  // The row `y` counted from the top of the picture.
  uint8_t* rowFromTop(int y) { return bits.data() + static_cast<size_t>(height - 1 - y) * stride(); }
  const uint8_t* rowFromTop(int y) const { return bits.data() + static_cast<size_t>(height - 1 - y) * stride(); }

  // Width of one cell as it is drawn: width / cells, halved in the alpha mode (colour and mask halves).
  int cellWidth() const;

  // Fills (left, top)-(right, bottom), right and bottom exclusive, of a 24-bit Surface with a COLORREF
  // (red in the low byte). Clipped to the picture.
  void fill(int left, int top, int right, int bottom, uint32_t colorref);

  // A plain device copy of src's (sx, sy, w, h) to (x, y) of this 24-bit Surface, whatever src's depth
  // (palette depths through the colour table, 16 bits as 5-5-5). Clipped to both pictures.
  void copyFrom(int x, int y, int w, int h, const Surface& src, int sx, int sy);

  // Composites the current cell onto a 24-bit destination at (x, y), within the inclusive clip (or the
  // whole destination when null), by transMode and alphaLevel.
  void drawTo(Surface& dest, const InclusiveRect* clip, int x, int y) const;
};

// The colour of a COLORREF in a 24-bit pixel's byte order.
struct Bgr {
  uint8_t b = 0, g = 0, r = 0;
};
constexpr Bgr bgrOf(uint32_t colorref) {
  return Bgr{static_cast<uint8_t>(colorref >> 16), static_cast<uint8_t>(colorref >> 8), static_cast<uint8_t>(colorref)};
}

}  // namespace zorv::engine
