#include "engine/text/glyph_filter.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace zorv::engine {

namespace {

typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Words16 __attribute__((vector_size(32)));

}  // namespace

void reduceGlyph(const platform::GlyphCanvas& canvas, int cellW, int cellH, uint8_t* out, int outStride) {
  // The filter is separable: per canvas column, the three rows of a block weighted 1-2-1 (up to
  // 4 x 255, so 16 bits hold it), then per output pixel three of those sums weighted 1-2-1. The
  // column sums run sixteen columns at a time.
  const int span = 3 * cellW;
  std::vector<uint16_t> columns(static_cast<size_t>(span));
  for (int j = 0; j < cellH; ++j) {
    const uint8_t* r0 = canvas.row(3 * j);
    const uint8_t* r1 = r0 + canvas.width;
    const uint8_t* r2 = r1 + canvas.width;
    if (span < 16) {
      for (int x = 0; x < span; ++x) columns[static_cast<size_t>(x)] = static_cast<uint16_t>(r0[x] + 2 * r1[x] + r2[x]);
    } else {
      // The last step may overlap the one before it: it writes the same sums again.
      for (int x = 0;; x += 16) {
        if (x > span - 16) x = span - 16;
        Bytes16 a, b, c;
        std::memcpy(&a, r0 + x, sizeof a);
        std::memcpy(&b, r1 + x, sizeof b);
        std::memcpy(&c, r2 + x, sizeof c);
        Words16 sum = __builtin_convertvector(a, Words16) + 2 * __builtin_convertvector(b, Words16) +
                      __builtin_convertvector(c, Words16);
        std::memcpy(columns.data() + x, &sum, sizeof sum);
        if (x == span - 16) break;
      }
    }
    uint8_t* dst = out + static_cast<ptrdiff_t>(j) * outStride;
    for (int i = 0; i < cellW; ++i) {
      const uint16_t* c = columns.data() + 3 * i;
      dst[i] = static_cast<uint8_t>((c[0] + 2u * c[1] + c[2]) >> 4);
    }
  }
}

}  // namespace zorv::engine
