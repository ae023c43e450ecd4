// The inner loops of compositing, one row at a time: a table of kernels for 24-bit rows with a plain
// table-lookup version and an AVX2 version that gives the same bytes, chosen once by what the CPU can
// do; and the 8-bit (palette) rows, which stay table loops. M is mulTable throughout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/graphics/surface.h"

namespace zorv::engine {

struct RowKernels {
  // d = M[s][level] + M[d][255 - level], byte by byte.
  void (*blendLevel)(const uint8_t* s, uint8_t* d, size_t bytes, int level);
  // 24-bit pixels: d = s, except where s equals the key (then d stays).
  void (*keyCopy)(const uint8_t* s, uint8_t* d, int pixels, Bgr key);
  // As keyCopy, but d = M[s][level] + M[d][255 - level] where s is not the key.
  void (*keyBlend)(const uint8_t* s, uint8_t* d, int pixels, Bgr key, int level);
  // With m the blue byte of the mask pixel (0 opaque, 255 transparent): d = M[s][255 - m] + M[d][m].
  void (*alpha)(const uint8_t* s, const uint8_t* mask, uint8_t* d, int pixels);
  // a = M[255 - m][level]; d = M[s][a] + M[d][255 - a].
  void (*alphaLevel)(const uint8_t* s, const uint8_t* mask, uint8_t* d, int pixels, int level);
  // Cross-fade of every second byte, starting with byte `first` (0 or 1):
  // d = M[old][255 - level] + M[now][level].
  void (*fadeHalf)(const uint8_t* old, const uint8_t* now, uint8_t* d, size_t bytes, int first, int level);
  // The soft mask wipe at a counter: with m the blue byte of the mask pixel and w = counter - m held
  // to 0..255, out = M[old][255 - w] + M[now][w] (the old colour before the counter reaches the
  // mask value, the new one 255 steps later).
  void (*maskFade)(const uint8_t* old, const uint8_t* now, const uint8_t* mask, uint8_t* out, int pixels, int counter);
  // The monochrome filter in place: g = (b + g + r) / 3, then each channel becomes M[g][tint].
  void (*greyTint)(uint8_t* p, size_t pixels, Bgr tint);
};

const RowKernels& scalarKernels();
// Nothing when the CPU cannot run AVX2.
const RowKernels* avx2Kernels();
// The fastest set this CPU runs; decided on first use.
const RowKernels& activeKernels();

// 8-bit source rows: `pal` is the colour table (4 bytes an entry), indices map through it.
void paletteCopy(const uint8_t* s, const uint8_t* pal, uint8_t* d, int pixels);
void paletteBlend(const uint8_t* s, const uint8_t* pal, uint8_t* d, int pixels, int level);
void paletteKeyCopy(const uint8_t* s, const uint8_t* pal, uint8_t* d, int pixels, uint8_t key);
void paletteKeyBlend(const uint8_t* s, const uint8_t* pal, uint8_t* d, int pixels, uint8_t key, int level);

}  // namespace zorv::engine
