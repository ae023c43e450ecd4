#include "engine/text/glyph_filter.h"

namespace zorv::engine {

void strikeShifted(platform::GlyphCanvas& canvas) {
  for (int y = 0; y < canvas.height; ++y) {
    uint8_t* row = canvas.row(y);
    // Right to left, so that every pixel still sees its neighbour as the first strike left it.
    for (int x = canvas.width - 1; x > 0; --x) {
      unsigned d = row[x], s = row[x - 1];
      row[x] = static_cast<uint8_t>(d + s * (255 - d) / 255);
    }
  }
}

void reduceGlyph(const platform::GlyphCanvas& canvas, int cellW, int cellH, uint8_t* out, int outStride) {
  for (int j = 0; j < cellH; ++j) {
    const uint8_t* r0 = canvas.row(3 * j);
    const uint8_t* r1 = r0 + canvas.width;
    const uint8_t* r2 = r1 + canvas.width;
    uint8_t* dst = out + static_cast<ptrdiff_t>(j) * outStride;
    for (int i = 0; i < cellW; ++i) {
      const int x = 3 * i;
      unsigned sum = r0[x] + 2u * r0[x + 1] + r0[x + 2] +  //
                     2u * r1[x] + 4u * r1[x + 1] + 2u * r1[x + 2] +  //
                     r2[x] + 2u * r2[x + 1] + r2[x + 2];
      dst[i] = static_cast<uint8_t>(sum >> 4);
    }
  }
}

}  // namespace zorv::engine
