#include "engine/text/glyph_filter.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace zorv::engine {

namespace {

// Eight pixels at a time in 16-bit lanes: every intermediate value below fits in 16 bits.
typedef uint8_t Bytes8 __attribute__((vector_size(8)));
typedef uint16_t Words8 __attribute__((vector_size(16)));

// d + mul(s, 255 - d), with the division in its exact shift form (the products stay below 65535).
template <typename T>
inline T strikeOver(T d, T s) {
  T v = s * (255 - d);
  return d + ((v + 1 + (v >> 8)) >> 8);
}

}  // namespace

void strikeShifted(platform::GlyphCanvas& canvas) {
  auto lit = [](uint8_t v) { return v != 0; };
  std::vector<uint8_t> before(static_cast<size_t>(canvas.width));
  for (int y = 0; y < canvas.height; ++y) {
    uint8_t* row = canvas.row(y);
    uint8_t* end = row + canvas.width;
    // Only the pixels right of a lit one change: from the first lit pixel's right neighbour to the
    // last lit pixel's (or the row's end).
    uint8_t* firstLit = std::find_if(row, end, lit);
    if (firstLit == end) continue;
    uint8_t* lastLit = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(firstLit), lit).base() - 1;
    const int from = static_cast<int>(firstLit - row) + 1;
    const int to = std::min(static_cast<int>(lastLit - row) + 2, canvas.width);
    // Every pixel sees its neighbour as the first strike left it: a copy keeps that apart from what
    // this strike writes.
    std::copy(row + from - 1, row + to, before.begin());
    const uint8_t* left = before.data() - (from - 1);
    int x = from;
    for (; x + 8 <= to; x += 8) {
      Bytes8 d, s;
      std::memcpy(&d, row + x, sizeof d);
      std::memcpy(&s, left + x - 1, sizeof s);
      Bytes8 r = __builtin_convertvector(
          strikeOver(__builtin_convertvector(d, Words8), __builtin_convertvector(s, Words8)), Bytes8);
      std::memcpy(row + x, &r, sizeof r);
    }
    for (; x < to; ++x) row[x] = static_cast<uint8_t>(strikeOver<unsigned>(row[x], left[x - 1]));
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
