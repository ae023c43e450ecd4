// A character cell into the message window's three pictures: the coverage map, the colour
// layer and the front picture, with the shadow that darkens each covered pixel's right neighbour. A
// plain version and an AVX2 version that gives the same bytes, chosen once by what the CPU can do.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorv::engine {

// Where one cell goes: each picture's top-left byte of the cell and the distance from a row to the
// row below it (negative for the bottom-up pictures).
struct GlyphCellTarget {
  uint8_t* map;
  ptrdiff_t mapStride;
  uint8_t* layer;
  ptrdiff_t layerStride;
  uint8_t* front;
  ptrdiff_t frontStride;
};

// For each row of the cell, with a = alpha[i] for i in 0..width-1 and k = 255 - a (mul255 as in
// mul_table.h): map[i] = a; layer pixel i = mul255(colour, a) per channel (blue, green, red); front
// pixel i = mul255(front, k) + layer pixel i. With `shadow`, pixel i + 1 of front is first multiplied
// by pixel i's k, in order from the left, so a pixel is darkened by its left neighbour before it is
// blended; this reaches pixel `width`, one past the cell, which the caller must have room for. An
// uncovered pixel (a = 0) changes nothing. `alpha` holds `width` bytes a row.
struct GlyphCellKernel {
  void (*blendCell)(const uint8_t* alpha, int width, int height, const GlyphCellTarget& to, uint8_t blue,
                    uint8_t green, uint8_t red, bool shadow);
};

const GlyphCellKernel& scalarGlyphCellKernel();
// Nothing when the CPU cannot run AVX2.
const GlyphCellKernel* avx2GlyphCellKernel();
// The fastest one this CPU runs; decided on first use.
const GlyphCellKernel& activeGlyphCellKernel();

}  // namespace zorv::engine
