#include "engine/text/sharp_text.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/graphics/mul_table.h"
#include "engine/graphics/sharp_screen.h"
#include "engine/text/glyph_blend.h"
#include "engine/text/text_glyphs.h"

namespace zorv::engine {

namespace {

// The shadow of a cell drawn `reach` pixels right of it: each pixel darkened by the coverage of the
// pixel `reach` to its left. Done before the cell's own blend, it gives what darkening each pixel just
// before it is blended gives (glyph_blend.h), since a pixel's shadow reads only the coverage.
void shadeCell(const FilteredGlyph& g, Surface& front, int x, int y, int reach) {
  for (int j = 0; j < g.height; ++j) {
    const uint8_t* alpha = g.alpha.data() + static_cast<size_t>(j) * g.width;
    uint8_t* p = front.rowFromTop(y + j) + (x + reach) * 3;
    for (int i = 0; i < g.width; ++i, p += 3) {
      const uint32_t a = alpha[i];
      if (a == 0) continue;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(mul255(p[c], 255 - a));
    }
  }
}

size_t layerPixels(int factor) { return size_t{kScreenWidth} * kScreenHeight * factor * factor; }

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
  // The page drawn so far, enlarged: the characters drawn from now on are sharp.
  t.sharpAlpha.assign(layerPixels(k), 0);
  t.sharpColour.create(kScreenWidth * k, kScreenHeight * k);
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
  // A glyph the cache could not make leaves the cache as it was, so `oneX` is still there then.
  const FilteredGlyph* g = cellGlyphScaled(e, first, second, fontW, fontH, bold, k);
  FilteredGlyph enlarged;
  if (!g) {
    // Blocks of the layout's glyph: the same picture as the 640x480 one enlarged.
    enlarged = {oneX.width * k, oneX.height * k, std::vector<uint8_t>(static_cast<size_t>(oneX.width) * k * oneX.height * k)};
    for (int j = 0; j < enlarged.height; ++j)
      for (int i = 0; i < enlarged.width; ++i)
        enlarged.alpha[static_cast<size_t>(j) * enlarged.width + i] = oneX.alpha[static_cast<size_t>(j / k) * oneX.width + i / k];
    g = &enlarged;
  }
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

void composeSharpText(Engine& e, const InclusiveRect& area, bool shadow) {
  Surface* out = sharpTwin(e, e.graphics.composeSurface);
  TextState& t = e.text;
  followSharpLayers(e);
  if (!out || t.sharpFactor <= 1) return;
  const int k = t.sharpFactor, W = kScreenWidth * k;
  for (int y = area.top * k; y < (area.bottom + 1) * k; ++y) {
    const uint8_t* alpha = t.sharpAlpha.data() + static_cast<size_t>(y) * W;
    const uint8_t* layer = t.sharpColour.rowFromTop(y);
    uint8_t* d = out->rowFromTop(y);
    const int end = (area.right + 1) * k;
    for (int x = area.left * k; x < end; ++x) {
      // Most of the window is uncovered: eight pixels of coverage at a look.
      uint64_t eight;
      if (x + 8 <= end && (std::memcpy(&eight, alpha + x, 8), eight == 0)) {
        x += 7;
        continue;
      }
      const uint8_t a = alpha[x];
      if (a == 0) continue;
      const auto& keep = mulTable[255 - a];
      uint8_t* p = d + x * 3;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255, keep[p[c]] + layer[x * 3 + c]));
      if (shadow && x + k < W)
        for (int c = 0; c < 3; ++c) p[k * 3 + c] = keep[p[k * 3 + c]];
    }
  }
}

}  // namespace zorv::engine
