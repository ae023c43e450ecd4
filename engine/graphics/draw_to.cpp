// drawTo: the one compositing routine. It clips the current cell to the clip rectangle, the screen and
// the destination, then hands each row to the kernel of its source depth, mode and level.
#include <algorithm>
#include <cstring>

#include "engine/graphics/blend_rows.h"
#include "engine/graphics/surface.h"

namespace zorv::engine {

namespace {

constexpr int kScreenRight = 639;
constexpr int kScreenBottom = 479;

enum class RowOp { Copy, Key, Alpha };

struct Placement {
  int sx = 0, sy = 0;  // first source column and row (from the top)
  int x = 0, y = 0;    // destination position
  int w = 0, h = 0;
};

// Positions come from scripts and may be anywhere in 32 bits, so the arithmetic is done in 64 bits.
bool place(const Surface& src, const Surface& dest, const InclusiveRect* clip, int x, int y, Placement& p) {
  InclusiveRect c = clip ? *clip : InclusiveRect{0, 0, dest.width - 1, dest.height - 1};
  int64_t left = std::max(c.left, 0), top = std::max(c.top, 0);
  // The screen bounds the clip, and so does the destination itself, so that a clip larger than a
  // small destination never writes outside it.
  int64_t right = std::min({c.right, kScreenRight, dest.width - 1});
  int64_t bottom = std::min({c.bottom, kScreenBottom, dest.height - 1});
  int cells = std::max(src.cells, 1);
  int cell = std::clamp(src.cell, 0, cells - 1);
  int64_t w = src.cellWidth(), h = src.height;
  int64_t sx = static_cast<int64_t>(cell) * (src.width / cells), sy = 0;
  int64_t dx = x, dy = y;
  if (dx < left) { sx += left - dx; w -= left - dx; dx = left; }
  if (dy < top) { sy += top - dy; h -= top - dy; dy = top; }
  w = std::min(w, right - dx + 1);
  h = std::min(h, bottom - dy + 1);
  if (w <= 0 || h <= 0) return false;
  p = Placement{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(dx), static_cast<int>(dy),
                static_cast<int>(w), static_cast<int>(h)};
  return true;
}

void drawRows24(const Surface& src, Surface& dest, const Placement& p, RowOp op, Bgr key, int level) {
  const size_t rowBytes = static_cast<size_t>(p.w) * 3;
  if (op == RowOp::Copy && level < 0 && p.sx == 0 && p.x == 0 && rowBytes == static_cast<size_t>(src.stride()) &&
      rowBytes == static_cast<size_t>(dest.stride())) {
    // Whole unpadded rows on both sides are one block of memory: one large copy is markedly faster
    // than a copy per row.
    std::memcpy(dest.rowFromTop(p.y + p.h - 1), src.rowFromTop(p.sy + p.h - 1), rowBytes * p.h);
    return;
  }
  const RowKernels& k = activeKernels();
  const int maskOffset = src.cellWidth() * 3;  // the mask half of the same cell
  // Rows are independent, so they go in ascending memory order (bottom row first), which the memory
  // system streams faster; the result is that of any order.
  for (int row = p.h - 1; row >= 0; --row) {
    const uint8_t* s = src.rowFromTop(p.sy + row) + p.sx * 3;
    uint8_t* d = dest.rowFromTop(p.y + row) + p.x * 3;
    switch (op) {
      case RowOp::Copy:
        if (level < 0) {
          std::memcpy(d, s, static_cast<size_t>(p.w) * 3);
        } else {
          k.blendLevel(s, d, static_cast<size_t>(p.w) * 3, level);
        }
        break;
      case RowOp::Key:
        if (level < 0) {
          k.keyCopy(s, d, p.w, key);
        } else {
          k.keyBlend(s, d, p.w, key, level);
        }
        break;
      case RowOp::Alpha:
        if (level < 0) {
          k.alpha(s, s + maskOffset, d, p.w);
        } else {
          k.alphaLevel(s, s + maskOffset, d, p.w, level);
        }
        break;
    }
  }
}

void drawRows8(const Surface& src, Surface& dest, const Placement& p, RowOp op, uint8_t key, int level) {
  const uint8_t* pal = src.colours.data();
  for (int row = p.h - 1; row >= 0; --row) {
    const uint8_t* s = src.rowFromTop(p.sy + row) + p.sx;
    uint8_t* d = dest.rowFromTop(p.y + row) + p.x * 3;
    if (op == RowOp::Copy) {
      level < 0 ? paletteCopy(s, pal, d, p.w) : paletteBlend(s, pal, d, p.w, level);
    } else {
      level < 0 ? paletteKeyCopy(s, pal, d, p.w, key) : paletteKeyBlend(s, pal, d, p.w, key, level);
    }
  }
}

}  // namespace

void Surface::drawTo(Surface& dest, const InclusiveRect* clip, int x, int y) const {
  // Only 24-bit pictures and 8-bit pictures with a full colour table are composited; the depth is
  // checked itself (16- and 32-bit pictures also have no colour table).
  const bool eight = bitCount() == 8 && paletteEntries == 256 && colours.size() >= 256 * 4;
  if (dest.bitCount() != 24 || (bitCount() != 24 && !eight)) return;
  Placement p;
  if (!place(*this, dest, clip, x, y, p)) return;
  // Levels outside 0..255 never index the table; anything below 0 draws unblended.
  const int level = alphaLevel < 0 ? -1 : std::min(alphaLevel, 255);
  RowOp op = RowOp::Copy;
  switch (transMode) {
    case TransMode::LeftUp:
    case TransMode::ColourKey: op = RowOp::Key; break;
    case TransMode::Alpha: op = RowOp::Alpha; break;
    default: break;
  }
  // The leftup key is the top-left pixel of the whole picture, whatever the cell.
  const uint8_t* topLeft = rowFromTop(0);
  if (eight) {
    if (op == RowOp::Alpha) return;  // an 8-bit picture has no mask half
    // Indices compare as numbers: a key index outside 0..255 matches no pixel.
    if (transMode == TransMode::ColourKey && (keyIndex < 0 || keyIndex > 255)) op = RowOp::Copy;
    uint8_t key = transMode == TransMode::LeftUp ? topLeft[0] : static_cast<uint8_t>(keyIndex);
    drawRows8(*this, dest, p, op, key, level);
    return;
  }
  Bgr key = transMode == TransMode::LeftUp
                ? Bgr{topLeft[0], topLeft[1], topLeft[2]}
                : Bgr{static_cast<uint8_t>(keyB), static_cast<uint8_t>(keyG), static_cast<uint8_t>(keyR)};
  drawRows24(*this, dest, p, op, key, level);
}

}  // namespace zorv::engine
