// The table-lookup kernels: the reference every faster kernel must match byte for byte.
#include <algorithm>
#include <array>

#include "engine/graphics/blend_rows.h"
#include "engine/graphics/mul_table.h"

namespace zorv::engine {

namespace {

// Nothing here checks the range, so callers must pass a level in 0..255.
const uint8_t* mulRow(int level) { return mulTable[static_cast<unsigned>(level)].data(); }

// Works on bytes, not pixels, so a caller passes three times the pixel count. The two weights add
// up to 255: level 64 reads the source through row 64 and the destination through row 191.
void blendLevel(const uint8_t* s, uint8_t* d, size_t bytes, int level) {
  const uint8_t* ms = mulRow(level);
  const uint8_t* md = mulRow(255 - level);
  for (size_t i = 0; i < bytes; ++i) d[i] = static_cast<uint8_t>(ms[s[i]] + md[d[i]]);
}

bool isKey(const uint8_t* p, Bgr key) { return p[0] == key.b && p[1] == key.g && p[2] == key.r; }

void keyCopy(const uint8_t* s, uint8_t* d, int pixels, Bgr key) {
  for (int i = 0; i < pixels; ++i, s += 3, d += 3) {
    // A key pixel leaves the destination as it was; the loop header still advances both pointers.
    if (isKey(s, key)) continue;
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  }
}

void keyBlend(const uint8_t* s, uint8_t* d, int pixels, Bgr key, int level) {
  const uint8_t* ms = mulRow(level);
  const uint8_t* md = mulRow(255 - level);
  for (int i = 0; i < pixels; ++i, s += 3, d += 3) {
    if (isKey(s, key)) continue;
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(ms[s[c]] + md[d[c]]);
  }
}

void alpha(const uint8_t* s, const uint8_t* mask, uint8_t* d, int pixels) {
  for (int i = 0; i < pixels; ++i, s += 3, mask += 3, d += 3) {
    // The mask counts transparency: 0 gives the source row 255 and the destination row 0, and 255
    // the reverse. Only the first byte of each three-byte mask pixel is read.
    const uint8_t* ms = mulRow(255 - mask[0]);
    const uint8_t* md = mulRow(mask[0]);
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(ms[s[c]] + md[d[c]]);
  }
}

void alphaLevel(const uint8_t* s, const uint8_t* mask, uint8_t* d, int pixels, int level) {
  const uint8_t* ml = mulRow(level);
  for (int i = 0; i < pixels; ++i, s += 3, mask += 3, d += 3) {
    // The level scales the opacity first. Taking the destination's weight from the scaled value
    // keeps the pair's sum at 255.
    int a = ml[255 - mask[0]];
    const uint8_t* ms = mulRow(a);
    const uint8_t* md = mulRow(255 - a);
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(ms[s[c]] + md[d[c]]);
  }
}

void fadeHalf(const uint8_t* old, const uint8_t* now, uint8_t* d, size_t bytes, int first, int level) {
  const uint8_t* mo = mulRow(255 - level);
  const uint8_t* mn = mulRow(level);
  // Steps over bytes, so one pixel's channels change in different frames: first = 1 writes bytes
  // 1, 3, 5 and first = 0 writes 0, 2, 4. Skipped bytes keep what d already held.
  for (size_t i = static_cast<size_t>(first); i < bytes; i += 2) d[i] = static_cast<uint8_t>(mo[old[i]] + mn[now[i]]);
}

void maskFade(const uint8_t* old, const uint8_t* now, const uint8_t* mask, uint8_t* out, int pixels, int counter) {
  for (int i = 0; i < pixels; ++i, old += 3, now += 3, mask += 3, out += 3) {
    // The counter may run past 255, hence the clamp. A mask value of 100 gives weight 0 up to
    // counter 100, 100 at counter 200, and 255 from counter 355 on.
    const int w = std::clamp(counter - mask[0], 0, 255);
    const uint8_t* mo = mulRow(255 - w);
    const uint8_t* mn = mulRow(w);
    for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(mo[old[c]] + mn[now[c]]);
  }
}

// Three bytes sum to at most 765, so 766 entries cover every index, and the largest result, 255,
// still fits a byte.
constexpr std::array<uint8_t, 766> makeThirds() {
  std::array<uint8_t, 766> t{};
  for (int i = 0; i < 766; ++i) t[i] = static_cast<uint8_t>(i / 3);
  return t;
}
constexpr std::array<uint8_t, 766> kThirds = makeThirds();  // (b + g + r) / 3 without a division

void greyTint(uint8_t* p, size_t pixels, Bgr tint) {
  const uint8_t* mb = mulRow(tint.b);
  const uint8_t* mg = mulRow(tint.g);
  const uint8_t* mr = mulRow(tint.r);
  for (size_t i = 0; i < pixels; ++i, p += 3) {
    // The bytes are added as int, so the sum cannot wrap: 10, 20 and 40 give index 70 and grey 23.
    // It must be taken before p is overwritten.
    const uint8_t grey = kThirds[p[0] + p[1] + p[2]];
    p[0] = mb[grey];
    p[1] = mg[grey];
    p[2] = mr[grey];
  }
}

constexpr RowKernels kScalar{blendLevel, keyCopy, keyBlend, alpha, alphaLevel, fadeHalf, maskFade, greyTint};

}  // namespace

const RowKernels& scalarKernels() { return kScalar; }

const RowKernels& activeKernels() {
  // Chosen once, on the first call; a null AVX2 table falls back to the scalar kernels.
  static const RowKernels& chosen = avx2Kernels() ? *avx2Kernels() : kScalar;
  return chosen;
}

void paletteCopy(const uint8_t* s, const uint8_t* pal, uint8_t* d, int pixels) {
  for (int i = 0; i < pixels; ++i, d += 3) {
    // Palette entries are four bytes apart, so index 5 starts at byte 20; the fourth byte is
    // ignored. Any index can occur, so pal must hold 256 entries.
    const uint8_t* c = pal + s[i] * 4;
    d[0] = c[0];
    d[1] = c[1];
    d[2] = c[2];
  }
}

void paletteBlend(const uint8_t* s, const uint8_t* pal, uint8_t* d, int pixels, int level) {
  const uint8_t* ms = mulRow(level);
  const uint8_t* md = mulRow(255 - level);
  for (int i = 0; i < pixels; ++i, d += 3) {
    const uint8_t* c = pal + s[i] * 4;
    for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(ms[c[k]] + md[d[k]]);
  }
}

void paletteKeyCopy(const uint8_t* s, const uint8_t* pal, uint8_t* d, int pixels, uint8_t key) {
  for (int i = 0; i < pixels; ++i, d += 3) {
    // The key is compared with the index, not the colour, so another entry of the same colour is
    // still drawn.
    if (s[i] == key) continue;
    const uint8_t* c = pal + s[i] * 4;
    d[0] = c[0];
    d[1] = c[1];
    d[2] = c[2];
  }
}

void paletteKeyBlend(const uint8_t* s, const uint8_t* pal, uint8_t* d, int pixels, uint8_t key, int level) {
  const uint8_t* ms = mulRow(level);
  const uint8_t* md = mulRow(255 - level);
  for (int i = 0; i < pixels; ++i, d += 3) {
    // Tested before any blending, so a key pixel keeps the destination even at level 255.
    if (s[i] == key) continue;
    const uint8_t* c = pal + s[i] * 4;
    for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(ms[c[k]] + md[d[k]]);
  }
}

}  // namespace zorv::engine
