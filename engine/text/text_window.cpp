#include "engine/text/text_window.h"

#include "engine/text/window_geometry.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/layers.h"
#include "engine/graphics/mul_table.h"
#include "engine/graphics/sharp_screen.h"
#include "engine/text/sharp_text.h"
#include "engine/text/line_cells.h"
#include "engine/text/text_glyphs.h"
#include "engine/text/text_texts.h"

namespace zorv::engine {

namespace {

constexpr size_t kLayerPixels = size_t{kScreenWidth} * kScreenHeight;

void emptyTextLayers(Engine& e) {
  TextState& t = e.text;
  std::fill(t.glyphAlpha.begin(), t.glyphAlpha.end(), uint8_t{0});
  if (!t.colourLayer.empty()) std::fill(t.colourLayer.bits.begin(), t.colourLayer.bits.end(), uint8_t{0});
  emptySharpLayers(e);
}

// False when nothing is left: 0..10 clipped by 20..30 becomes left 20, right 10. Edges are
// inclusive, so left equal to right is still one pixel.
bool clipTo(InclusiveRect& r, const InclusiveRect& by) {
  r.left = std::max(r.left, by.left);
  r.top = std::max(r.top, by.top);
  r.right = std::min(r.right, by.right);
  r.bottom = std::min(r.bottom, by.bottom);
  return r.left <= r.right && r.top <= r.bottom;
}

}  // namespace

void runWindowEffect(Engine& e, const InclusiveRect& region) {
  const EffectSlot slot = e.graphics.screen->windowEffect;  // a copy: the mask is loaded while the slot stays
  runEffect(e, slot.kind, slot.duration, slot.mask, region);
}

void startTextWindow(Engine& e) {
  TextState& t = e.text;
  t.window.edit() = TextWindow{};
  t.window.edit().fontFace = e.reader.menuFontName;
  t.defaultFontName = texttext::kDefaultFont;
  t.modeExt = false;
  t.defaultSpeeds = {40, 10, 0};
  lookbackClear(e);
  t.linkCount = 0;
  t.linkOpen = false;
}

void clearLinks(Engine& e) { e.text.linkCount = 0; }

void createTextLayers(Engine& e) {
  TextState& t = e.text;
  t.glyphAlpha.assign(kLayerPixels, 0);
  t.colourLayer.create(kScreenWidth, kScreenHeight);
}

void resetTextWindow(Engine& e) {
  TextState& t = e.text;
  TextWindow fresh;
  fresh.linkColour = t.window->linkColour;
  fresh.clickStr = std::move(t.window->clickStr);
  fresh.clickStrLines = t.window->clickStrLines;
  fresh.fontFace = e.reader.menuFontName;
  t.window.edit() = std::move(fresh);
  lookbackClear(e);
  t.linkCount = 0;
  t.linkOpen = false;
  t.instant = false;
  emptyTextLayers(e);
}

InclusiveRect windowArea(const Engine& e, int grow) {
  const TextWindow& w = *e.text.window;
  // Wide: a window restored from a save file may have any corners.
  auto within = [](int64_t v, int32_t last) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, last)); };
  return {within(w.x1, kScreenWidth - 1), within(w.y1, kScreenHeight - 1), within(int64_t{w.x2} + grow, kScreenWidth - 1),
          within(int64_t{w.y2} + grow, kScreenHeight - 1)};
}

void newLine(Engine& e) {
  TextWindow& w = e.text.window.edit();
  w.cursorCol = 0;
  lookbackLineFeed(e);
  if (++w.cursorRow == w.lines) errorBox(e, title::kError, texttext::kPageOverflow);
}

namespace {

// The window's area drawn again empty and shown.
void showClearWindow(Engine& e) {
  TextWindow& w = e.text.window.edit();
  w.composed = false;
  const InclusiveRect area = windowArea(e, 2);
  compose(e, area);
  paintWindowBackground(e, e.graphics.composeSurface, area);
  runEffect(e, 1, 0, "", area);
  w.shown = w.composed = true;
}

}  // namespace

void clearWindow(Engine& e) {
  TextWindow& w = e.text.window.edit();
  homeCursor(w);
  emptyTextLayers(e);
  w.fontFace = e.reader.menuFontName;
  SkippedText& skipped = e.text.skipped;
  skipped.cells.clear();
  if (!w.shown) return;
  if (e.reader.skipMode) {
    skipped.unshown = skipped.cleared = true;
    return;
  }
  skipped.unshown = skipped.cleared = false;
  showClearWindow(e);
}

void showSkippedText(Engine& e, bool now) {
  SkippedText& skipped = e.text.skipped;
  if (!skipped.unshown) return;
  const uint32_t clock = e.platform.clock().now();
  if (!now && e.reader.skipMode && clock - skipped.shownAt < kSkipFrameMs) return;
  skipped.unshown = false;
  skipped.shownAt = clock;
  const InclusiveRect area = windowArea(e, 2);
  if (skipped.cleared) {
    skipped.cleared = false;
    // The clear as clearWindow draws it, into the front picture only: one present shows all.
    TextWindow& w = e.text.window.edit();
    GraphicsState& g = e.graphics;
    w.composed = false;
    compose(e, area);
    paintWindowBackground(e, g.composeSurface, area);
    w.composed = true;
    g.dirtyRect = {};
    g.frontSurface.copyFrom(area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1, g.composeSurface,
                            area.left, area.top);
    copyTwin(e, g.frontSurface, area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1,
             g.composeSurface, area.left, area.top);
    // The cells over it by the drawer's own arithmetic on the front picture (the layers have them).
    for (const SkippedCell& c : skipped.cells)
      drawGlyphCell(e, c.first, c.second, w.fontW, w.fontH, w.bold != 0, c.x, c.y, c.colour, c.shadow, false);
    skipped.cells.clear();
  }
  presentRegion(e, e.graphics.frontSurface, area);
}

void hideWindow(Engine& e) {
  TextWindow& w = e.text.window.edit();
  if (!w.shown || w.eraseOnEffect == 0) return;
  showSkippedText(e, true);  // the window leaves as it stood
  w.composed = w.shown = false;
  // The two pixels right and below that a clear paints over go too.
  const InclusiveRect area = windowArea(e, 2);
  markDirty(e, area.left, area.top, area.right, area.bottom);
  compose(e, e.graphics.dirtyRect);
  runWindowEffect(e, e.graphics.dirtyRect);
}

void showWindow(Engine& e) {
  TextWindow& w = e.text.window.edit();
  w.composed = true;
  const InclusiveRect area = windowArea(e, 2);
  compose(e, area);
  runWindowEffect(e, area);
  w.shown = true;
}

void paintWindowBackground(Engine& e, Surface& s, InclusiveRect area) {
  TextWindow& w = e.text.window.edit();
  w.shown = true;
  if (!clipToScreen(area)) return;
  if (w.windowColour == -1) {
    InclusiveRect clip{area.left, area.top, area.right + 2, area.bottom + 2};
    clipToScreen(clip);
    if (!w.windowImage.empty()) w.windowImage.drawTo(s, &clip, w.x1, w.y1);
    enlargeTwin(e, s, clip);
    return;
  }
  const uint32_t c = static_cast<uint32_t>(w.windowColour) & 0xFFFFFF;
  if (c == 0xFFFFFF) return;
  // Every clear and recomposition multiplies the whole window: the channels' factors laid out for
  // 16 pixels at a time, a loop the compiler vectorises (mul255 gives mulTable's bytes).
  constexpr int kChunk = 48;
  uint16_t factor[kChunk];
  for (int i = 0; i < kChunk; i += 3) {
    factor[i] = static_cast<uint16_t>(c & 0xFF);
    factor[i + 1] = static_cast<uint16_t>((c >> 8) & 0xFF);
    factor[i + 2] = static_cast<uint16_t>(c >> 16);
  }
  const int bytes = (area.right - area.left + 1) * 3;
  for (int y = area.top; y <= area.bottom; ++y) {
    uint8_t* p = s.rowFromTop(y) + area.left * 3;
    int i = 0;
    // mul255 in 16-bit lanes (a product and one fit in them), which the baseline vector unit has.
    for (; i + kChunk <= bytes; i += kChunk)
      for (int k = 0; k < kChunk; ++k) {
        const uint16_t t = static_cast<uint16_t>(p[i + k] * factor[k] + 1);
        p[i + k] = static_cast<uint8_t>((static_cast<uint32_t>(t) * 257) >> 16);
      }
    for (int k = 0; i < bytes; ++i, ++k) p[i] = static_cast<uint8_t>(mul255(p[i], factor[k]));
  }
  enlargeTwin(e, s, area);
}

void composeText(Engine& e, const InclusiveRect& region) {
  TextState& t = e.text;
  const TextWindow& w = *t.window;
  if (!w.composed || w.textMode == 0) return;
  InclusiveRect area = region;
  if (!clipTo(area, {w.x1, w.y1, w.x2, w.y2}) || !clipToScreen(area)) return;
  Surface& out = e.graphics.composeSurface;
  paintWindowBackground(e, out, area);
  sharpTwin(e, out);  // its twin up to date before the 1x text goes over the picture it is made from
  for (int y = area.top; y <= area.bottom; ++y) {
    blendTextRow(t.glyphAlpha.data() + static_cast<size_t>(y) * kScreenWidth, t.colourLayer.rowFromTop(y),
                 out.rowFromTop(y), area.left, area.right + 1, kScreenWidth, w.shadow != 0 ? 1 : 0);
  }
  composeSharpText(e, area, w.shadow != 0);
}

void blendTextRow(const uint8_t* alpha, const uint8_t* layer, uint8_t* d, int from, int end, int width, int shadowStep) {
  for (int x = from; x < end; ++x) {
    // Most of a page is uncovered: empty coverage is stepped over eight pixels at a time.
    uint64_t eight;
    if (x + 8 <= end && (std::memcpy(&eight, alpha + x, sizeof eight), eight == 0)) {
      x += 7;
      continue;
    }
    const uint8_t a = alpha[x];
    if (a == 0) continue;
    const auto& keep = mulTable[255 - a];
    uint8_t* p = d + x * 3;
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255, keep[p[c]] + layer[x * 3 + c]));
    if (shadowStep != 0 && x + shadowStep < width)
      for (int c = 0; c < 3; ++c) p[shadowStep * 3 + c] = keep[p[shadowStep * 3 + c]];
  }
}

}  // namespace zorv::engine
