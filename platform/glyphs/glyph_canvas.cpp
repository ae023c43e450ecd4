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

// The struck values of row[x .. x+8), from the row as it stands.
inline Bytes8 struckStep(const uint8_t* row, int x) {
  Bytes8 d, s;
  std::memcpy(&d, row + x, sizeof d);
  std::memcpy(&s, row + x - 1, sizeof s);
  return __builtin_convertvector(strikeOver(__builtin_convertvector(d, Words8), __builtin_convertvector(s, Words8)),
                                 Bytes8);
}

void overstrike(GlyphCanvas& canvas) {
  const int w = canvas.width;
  for (int y = 0; y < canvas.height; ++y) {
    uint8_t* row = canvas.row(y);
    if (w < 9) {
      for (int x = w - 1; x >= 1; --x) row[x] = static_cast<uint8_t>(strikeOver<unsigned>(row[x], row[x - 1]));
      continue;
    }
    // Every pixel depends only on itself and its left neighbour as they were before this strike.
    // Right to left, eight pixels a step, each step reads before anything left of it is written.
    // The row's first eight pixels are struck before anything is written and stored last, so the
    // final step may overlap them: overlapping pixels get the same values twice, and no pixel needs a
    // slower loop. Steps whose neighbours are all black change nothing and are passed over.
    const Bytes8 first = struckStep(row, 1);
    int x = w - 8;
    for (;; x -= 8) {  // ends with a step at 1..9
      uint64_t lit;
      std::memcpy(&lit, row + x - 1, sizeof lit);
      if (lit != 0) {
        Bytes8 r = struckStep(row, x);
        std::memcpy(row + x, &r, sizeof r);
      }
      if (x <= 9) break;
    }
    std::memcpy(row + 1, &first, sizeof first);
  }
}

}  // namespace zorv::platform
