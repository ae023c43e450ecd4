#include "engine/text/sharp_text.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/core/engine.h"
#include "engine/graphics/mul_table.h"
#include "engine/graphics/layers.h"
#include "engine/graphics/sharp_screen.h"
#include "engine/text/glyph_blend.h"
#include "engine/text/text_glyphs.h"
#include "engine/text/text_window.h"

namespace zorv::engine {

namespace {

void shadeRow(const uint8_t* alpha, int width, uint8_t* p) {
  for (int i = 0; i < width; ++i, p += 3) {
    const uint32_t a = alpha[i];
    if (a == 0) continue;
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(mul255(p[c], 255 - a));
  }
}

#if defined(__x86_64__)
// Sixteen pixels a step: their factors spread over their 48 bytes by three byte shuffles, the bytes
// multiplied in 16-bit lanes and divided by 255 as mul255 does; a step without coverage is passed over.
[[gnu::target("avx2")]] void shadeRowAvx2(const uint8_t* alpha, int width, uint8_t* p) {
  const __m128i spread[3] = {_mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5),
                             _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10),
                             _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15)};
  const __m256i one = _mm256_set1_epi16(1), by257 = _mm256_set1_epi16(257);
  int i = 0;
  for (; i + 16 <= width; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + i));
    if (_mm_testz_si128(a, a)) continue;
    const __m128i keep = _mm_xor_si128(a, _mm_set1_epi8(-1));  // 255 - a
    for (int b = 0; b < 3; ++b) {
      uint8_t* q = p + i * 3 + 16 * b;
      const __m256i bytes = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
      const __m256i factor = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(keep, spread[b]));
      const __m256i t = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(bytes, factor), one), by257);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm_packus_epi16(_mm256_castsi256_si128(t), _mm256_extracti128_si256(t, 1)));
    }
  }
  shadeRow(alpha + i, width - i, p + i * 3);
}
#endif

using ShadeRow = void (*)(const uint8_t*, int, uint8_t*);
ShadeRow shadeRowKernel() {
#if defined(__x86_64__)
  static const ShadeRow chosen = __builtin_cpu_supports("avx2") ? shadeRowAvx2 : shadeRow;
  return chosen;
#else
  return shadeRow;
#endif
}

// The shadow of a cell drawn `reach` pixels right of it: each pixel darkened by the coverage of the
// pixel `reach` to its left. Done before the cell's own blend, it gives what darkening each pixel just
// before it is blended gives (glyph_blend.h), since a pixel's shadow reads only the coverage.
void shadeCell(const FilteredGlyph& g, Surface& front, int x, int y, int reach) {
  const ShadeRow shade = shadeRowKernel();
  for (int j = 0; j < g.height; ++j)
    shade(g.alpha.data() + static_cast<size_t>(j) * g.width, g.width, front.rowFromTop(y + j) + (x + reach) * 3);
}

size_t layerPixels(int factor) { return size_t{kScreenWidth} * kScreenHeight * factor * factor; }

// The glyph of a cell at the factor, or the layout's glyph enlarged into `enlarged` where the font
// cannot give that size; nothing when there is no glyph at all.
const FilteredGlyph* scaledGlyph(Engine& e, const FilteredGlyph* oneX, uint8_t first, uint8_t second, int fontW, int fontH,
                                 bool bold, int k, FilteredGlyph& enlarged) {
  // A glyph the cache could not make leaves the cache as it was, so `oneX` is still there then.
  if (const FilteredGlyph* g = cellGlyphScaled(e, first, second, fontW, fontH, bold, k)) return g;
  if (!oneX) return nullptr;
  enlarged = {oneX->width * k, oneX->height * k, std::vector<uint8_t>(static_cast<size_t>(oneX->width) * k * oneX->height * k)};
  for (int j = 0; j < enlarged.height; ++j)
    for (int i = 0; i < enlarged.width; ++i)
      enlarged.alpha[static_cast<size_t>(j) * enlarged.width + i] = oneX->alpha[static_cast<size_t>(j / k) * oneX->width + i / k];
  return &enlarged;
}

// The page's cells drawn again into the layers' twins alone (the picture they blend over goes to
// scratch): the twins as they would be had the page been drawn at this factor.
void redrawPageCells(Engine& e, int k) {
  TextState& t = e.text;
  const int W = kScreenWidth * k;
  std::vector<uint8_t> front;
  for (const TextState::PageCell& c : t.pageCells) {
    const FilteredGlyph* oneX = cellGlyphSized(e, c.first, c.second, c.fontW, c.fontH, c.bold);
    if (!oneX) continue;
    FilteredGlyph enlarged;
    const FilteredGlyph* g = scaledGlyph(e, oneX, c.first, c.second, c.fontW, c.fontH, c.bold, k, enlarged);
    if (!g) continue;
    front.assign(static_cast<size_t>(g->width + 1) * 3 * g->height, 0);
    const GlyphCellTarget to{t.sharpAlpha.data() + static_cast<size_t>(c.y * k) * W + c.x * k, W,
                             t.sharpColour.rowFromTop(c.y * k) + c.x * k * 3, -static_cast<ptrdiff_t>(t.sharpColour.stride()),
                             front.data(), static_cast<ptrdiff_t>(g->width + 1) * 3};
    activeGlyphCellKernel().blendCell(g->alpha.data(), g->width, g->height, to, c.colour.b, c.colour.g, c.colour.r, false);
  }
}

}  // namespace

bool followSharpLayers(Engine& e) {
  TextState& t = e.text;
  const int k = sharpFactor(e);
  if (k == t.sharpFactor) return false;
  t.sharpFactor = k;
  if (k <= 1) {
    t.sharpAlpha = {};
    t.sharpColour.release();
    return true;
  }
  t.sharpAlpha.assign(layerPixels(k), 0);
  t.sharpColour.create(kScreenWidth * k, kScreenHeight * k);
  if (!t.pageCellsLost) {
    redrawPageCells(e, k);
    return true;
  }
  // Too many cells kept: the page drawn so far, enlarged; the characters drawn from now on are sharp.
  if (t.glyphAlpha.size() != size_t{kScreenWidth} * kScreenHeight || t.colourLayer.empty()) return true;
  for (int y = 0; y < kScreenHeight * k; ++y) {
    const uint8_t* a = t.glyphAlpha.data() + static_cast<size_t>(y / k) * kScreenWidth;
    const uint8_t* c = t.colourLayer.rowFromTop(y / k);
    uint8_t* da = t.sharpAlpha.data() + static_cast<size_t>(y) * kScreenWidth * k;
    uint8_t* dc = t.sharpColour.rowFromTop(y);
    for (int x = 0; x < kScreenWidth * k; ++x) {
      da[x] = a[x / k];
      std::memcpy(dc + x * 3, c + x / k * 3, 3);
    }
  }
  return true;
}

void emptySharpLayers(Engine& e) {
  TextState& t = e.text;
  t.pageCells.clear();
  t.pageCellsLost = false;
  if (followSharpLayers(e) || t.sharpFactor <= 1) return;
  std::fill(t.sharpAlpha.begin(), t.sharpAlpha.end(), uint8_t{0});
  std::fill(t.sharpColour.bits.begin(), t.sharpColour.bits.end(), uint8_t{0});
}

void blendSharpCell(Engine& e, const FilteredGlyph& oneX, uint8_t first, uint8_t second, int fontW, int fontH, bool bold,
                    int x, int y, Rgb colour, bool shadow, bool recordLayers) {
  Surface* front = sharpTwin(e, e.graphics.frontSurface);
  if (!front) return;
  followSharpLayers(e);
  TextState& t = e.text;
  const int k = sharpFactor(e);
  FilteredGlyph enlarged;
  const FilteredGlyph* g = scaledGlyph(e, &oneX, first, second, fontW, fontH, bold, k, enlarged);
  const int X = x * k, Y = y * k, W = kScreenWidth * k;
  if (shadow) shadeCell(*g, *front, X, Y, k);
  GlyphCellTarget to{nullptr, 0, nullptr, 0, front->rowFromTop(Y) + X * 3, -static_cast<ptrdiff_t>(front->stride())};
  if (recordLayers) {
    to.map = t.sharpAlpha.data() + static_cast<size_t>(Y) * W + X;
    to.mapStride = W;
    to.layer = t.sharpColour.rowFromTop(Y) + X * 3;
    to.layerStride = -static_cast<ptrdiff_t>(t.sharpColour.stride());
  } else {
    // Text over the page that leaves its layers alone: the kernel's layers go to scratch.
    t.sharpScratch.resize(static_cast<size_t>(g->width) * g->height * 4);
    to.map = t.sharpScratch.data();
    to.mapStride = g->width;
    to.layer = t.sharpScratch.data() + static_cast<size_t>(g->width) * g->height;
    to.layerStride = static_cast<ptrdiff_t>(g->width) * 3;
  }
  activeGlyphCellKernel().blendCell(g->alpha.data(), g->width, g->height, to, colour.b, colour.g, colour.r, false);
}

void notePageCell(Engine& e, const TextState::PageCell& cell) {
  TextState& t = e.text;
  if (t.pageCells.size() < TextState::kPageCells) {
    t.pageCells.push_back(cell);
  } else {
    t.pageCellsLost = true;
  }
}

void sharpenShownText(Engine& e) {
  followSharpLayers(e);
  GraphicsState& g = e.graphics;
  const TextWindow& w = *e.text.window;
  Surface* frontTwin = sharpTwin(e, g.frontSurface);
  if (!frontTwin || !w.shown || !w.composed || w.textMode == 0) return;
  const int k = sharpFactor(e);
  // The window composed again, its text from the layers' twins, and put aside after: the
  // composition may hold a picture a menu or a wait still needs.
  const Surface kept = g.composeSurface;
  const Surface keptTwin = *sharpTwin(e, g.composeSurface);
  const InclusiveRect area = windowArea(e, 2);
  compose(e, area);
  const Surface* composed = sharpTwin(e, g.composeSurface);
  // Only where the screen shows that composition: a cursor or a menu over it stays as it is.
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x) {
      if (std::memcmp(g.frontSurface.rowFromTop(y) + x * 3, g.composeSurface.rowFromTop(y) + x * 3, 3) != 0) continue;
      for (int j = 0; j < k; ++j)
        std::memcpy(frontTwin->rowFromTop(y * k + j) + x * k * 3, composed->rowFromTop(y * k + j) + x * k * 3,
                    static_cast<size_t>(k) * 3);
    }
  g.composeSurface = kept;
  g.sharp.compose = keptTwin;
}

void composeSharpText(Engine& e, const InclusiveRect& area, bool shadow) {
  Surface* out = sharpTwin(e, e.graphics.composeSurface);
  TextState& t = e.text;
  followSharpLayers(e);
  if (!out || t.sharpFactor <= 1) return;
  const int k = t.sharpFactor, W = kScreenWidth * k;
  for (int y = area.top * k; y < (area.bottom + 1) * k; ++y) {
    blendTextRow(t.sharpAlpha.data() + static_cast<size_t>(y) * W, t.sharpColour.rowFromTop(y), out->rowFromTop(y),
                 area.left * k, (area.right + 1) * k, W, shadow ? k : 0);
  }
}

}  // namespace zorv::engine
