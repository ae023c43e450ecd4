#include "platform/glyphs/glyph_canvas.h"

#include <cstring>

namespace zorv::platform {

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

void overstrike(GlyphCanvas& canvas) {
  for (int y = 0; y < canvas.height; ++y) {
    uint8_t* row = canvas.row(y);
    // Right to left, eight pixels at a time: each step reads its left neighbours before it writes,
    // and writes only pixels that later steps no longer read, so every pixel sees its neighbour as
    // the first strike left it. Steps whose neighbours are all black change nothing.
    int x = canvas.width - 8;
    for (; x >= 1; x -= 8) {
      uint64_t lit;
      std::memcpy(&lit, row + x - 1, sizeof lit);
      if (lit == 0) continue;
      Bytes8 d, s;
      std::memcpy(&d, row + x, sizeof d);
      std::memcpy(&s, row + x - 1, sizeof s);
      Bytes8 r = __builtin_convertvector(
          strikeOver(__builtin_convertvector(d, Words8), __builtin_convertvector(s, Words8)), Bytes8);
      std::memcpy(row + x, &r, sizeof r);
    }
    for (x += 7; x >= 1; --x) row[x] = static_cast<uint8_t>(strikeOver<unsigned>(row[x], row[x - 1]));
  }
}

}  // namespace zorv::platform
