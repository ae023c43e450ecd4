#include "platform/glyphs/glyph_canvas.h"

#include <cstring>

namespace zorv::platform {

namespace {

// Sixteen pixels at a time in 16-bit lanes: every intermediate value below fits in 16 bits.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Words16 __attribute__((vector_size(32)));

// d + mul(s, 255 - d), with the division in its exact shift form (the products stay below 65535).
template <typename T>
inline T strikeOver(T d, T s) {
  T v = s * (255 - d);
  return d + ((v + 1 + (v >> 8)) >> 8);
}

// Strikes row[x .. x+16) from the row as it stands into `out`; false, with nothing computed, when
// the left neighbours are all black (the pixels stay as they are).
inline bool struckStep(const uint8_t* row, int x, Bytes16& out) {
  Bytes16 d, s;
  std::memcpy(&s, row + x - 1, sizeof s);
  uint64_t halves[2];
  std::memcpy(halves, &s, sizeof s);
  if ((halves[0] | halves[1]) == 0) return false;
  std::memcpy(&d, row + x, sizeof d);
  Words16 dw = __builtin_convertvector(d, Words16), sw = __builtin_convertvector(s, Words16);
  Words16 v = sw * (255 - dw);
  out = __builtin_convertvector(dw + ((v + 1 + (v >> 8)) >> 8), Bytes16);
  return true;
}

}  // namespace

void overstrike(GlyphCanvas& canvas) {
  const int w = canvas.width;
  for (int y = 0; y < canvas.height; ++y) {
    uint8_t* row = canvas.row(y);
    if (w < 17) {
      for (int x = w - 1; x >= 1; --x) row[x] = static_cast<uint8_t>(strikeOver<unsigned>(row[x], row[x - 1]));
      continue;
    }
    // Every pixel depends only on itself and its left neighbour as they were before this strike.
    // Right to left, sixteen pixels a step, each step reads before anything left of it is written.
    // The row's first sixteen pixels are struck before anything is written and stored last, so the
    // final step may overlap them: overlapping pixels get the same values twice, and no pixel needs a
    // slower loop. Steps whose neighbours are all black change nothing and are passed over.
    Bytes16 first;
    const bool firstLit = struckStep(row, 1, first);
    for (int x = w - 16;; x -= 16) {  // ends with a step at 1..17
      Bytes16 r;
      if (struckStep(row, x, r)) std::memcpy(row + x, &r, sizeof r);
      if (x <= 17) break;
    }
    if (firstLit) std::memcpy(row + 1, &first, sizeof first);
  }
}

}  // namespace zorv::platform
