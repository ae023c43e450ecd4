/*
 * Blends a glyph cell row by row into three pictures: the map and layer are overwritten, while the
 * front picture is mixed with what it already shows. The plain loop serves as the fallback when
 * there is no AVX2 kernel. The choice between the two is made on the first call and then kept.
 */
#include "engine/text/glyph_blend.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/mul_table.h"

namespace zorv::engine {

namespace {

void blendRow(const uint8_t* alpha, int pixels, uint8_t* map, uint8_t* layer, uint8_t* front, uint8_t blue,
              uint8_t green, uint8_t red, bool shadow) {
  // Uncovered pixels are written here too, so nothing of an earlier glyph stays in the map or
  // layer.
  std::memcpy(map, alpha, static_cast<size_t>(pixels));
  std::fill(layer, layer + pixels * 3, uint8_t{0});
  const uint32_t colour[3] = {blue, green, red};
  // Most of a cell is uncovered, and an uncovered pixel leaves the picture (and its right
  // neighbour's shadow) as it is.
  for (int i = 0; i < pixels; ++i) {
    const uint32_t a = alpha[i];
    if (a == 0) continue;
    const uint32_t keep = 255 - a;
    uint8_t* l = layer + i * 3;
    uint8_t* p = front + i * 3;
    for (int c = 0; c < 3; ++c) {
      l[c] = static_cast<uint8_t>(mul255(colour[c], a));
      p[c] = static_cast<uint8_t>(std::min<uint32_t>(255, mul255(p[c], keep) + l[c]));
    }
    // Must come before the next pixel's blend, so that its colour lies over the shadow: a = 255
    // gives keep = 0, which turns the neighbour black first.
    if (shadow)
      for (int c = 3; c < 6; ++c) p[c] = static_cast<uint8_t>(mul255(p[c], keep));
  }
}

void blendCell(const uint8_t* alpha, int width, int height, const GlyphCellTarget& to, uint8_t blue, uint8_t green,
               uint8_t red, bool shadow) {
  if (width <= 0) return;
  for (int j = 0; j < height; ++j)
    blendRow(alpha + static_cast<ptrdiff_t>(j) * width, width, to.map + j * to.mapStride, to.layer + j * to.layerStride,
             to.front + j * to.frontStride, blue, green, red, shadow);
}

constexpr GlyphCellKernel kScalar{blendCell};

}  // namespace

const GlyphCellKernel& scalarGlyphCellKernel() { return kScalar; }

const GlyphCellKernel& activeGlyphCellKernel() {
  static const GlyphCellKernel& chosen = avx2GlyphCellKernel() ? *avx2GlyphCellKernel() : kScalar;
  return chosen;
}

}  // namespace zorv::engine
