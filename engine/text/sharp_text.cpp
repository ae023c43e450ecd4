#include "engine/text/sharp_text.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/graphics/mul_table.h"
#include "engine/graphics/sharp_screen.h"
#include "engine/text/text_glyphs.h"

namespace zorv::engine {

namespace {

// One row of a cell, as the layout's kernel blends it (glyph_blend.h), with the shadow `reach`
// pixels right: the twin's pixels are `reach` to a layout pixel, and the shadow falls one of those.
// map and layer are null for text that leaves the page's layers alone.
void blendRow(const uint8_t* alpha, int pixels, uint8_t* map, uint8_t* layer, uint8_t* front, const uint32_t colour[3],
              int reach, bool shadow) {
  if (map) {
    std::memcpy(map, alpha, static_cast<size_t>(pixels));
    std::fill(layer, layer + pixels * 3, uint8_t{0});
  }
  for (int i = 0; i < pixels; ++i) {
    const uint32_t a = alpha[i];
    if (a == 0) continue;
    const uint32_t keep = 255 - a;
    uint8_t* p = front + i * 3;
    for (int c = 0; c < 3; ++c) {
      const uint32_t l = mul255(colour[c], a);
      if (layer) layer[i * 3 + c] = static_cast<uint8_t>(l);
      p[c] = static_cast<uint8_t>(std::min<uint32_t>(255, mul255(p[c], keep) + l));
    }
    if (shadow)
      for (int c = 0; c < 3; ++c) p[reach * 3 + c] = static_cast<uint8_t>(mul255(p[reach * 3 + c], keep));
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
  // Made before the scaled glyph is looked up: a glyph made then may push the layout's out of the cache.
  const FilteredGlyph small = oneX;
  const FilteredGlyph* g = cellGlyphScaled(e, first, second, fontW, fontH, bold, k);
  FilteredGlyph enlarged;
  if (!g || g->width != small.width * k || g->height != small.height * k) {
    // Blocks of the layout's glyph: the same picture as the 640x480 one enlarged.
    enlarged = {small.width * k, small.height * k, std::vector<uint8_t>(static_cast<size_t>(small.width) * k * small.height * k)};
    for (int j = 0; j < enlarged.height; ++j)
      for (int i = 0; i < enlarged.width; ++i)
        enlarged.alpha[static_cast<size_t>(j) * enlarged.width + i] = small.alpha[static_cast<size_t>(j / k) * small.width + i / k];
    g = &enlarged;
  }
  const uint32_t c[3] = {colour.b, colour.g, colour.r};
  const int X = x * k, Y = y * k, W = kScreenWidth * k;
  for (int j = 0; j < g->height; ++j) {
    const uint8_t* alpha = g->alpha.data() + static_cast<size_t>(j) * g->width;
    uint8_t* map = recordLayers ? t.sharpAlpha.data() + static_cast<size_t>(Y + j) * W + X : nullptr;
    uint8_t* layer = recordLayers ? t.sharpColour.rowFromTop(Y + j) + X * 3 : nullptr;
    blendRow(alpha, g->width, map, layer, front->rowFromTop(Y + j) + X * 3, c, k, shadow);
  }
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
    for (int x = area.left * k; x < (area.right + 1) * k; ++x) {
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
