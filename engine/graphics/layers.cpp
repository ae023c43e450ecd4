/*
 * Builds the 640 x 480 picture from the layers and keeps the rectangle that has to be redrawn.
 * Layer changes grow dirtyRect through markDirty and markPicture; compose then draws a region into
 * composeSurface from back to front, ending with the filters and the message window. startGraphics
 * has to run first, since it makes the screen Surfaces that resetGraphics fills and compose draws
 * into.
 */
#include "engine/graphics/layers.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/graphics/blend_rows.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/sharp_screen.h"

namespace zorv::engine {

namespace {

// Calls fn(row pointer, pixels) for each row of the region; a region of whole unpadded rows is one
// contiguous run and is handed over in one call.
template <typename Fn>
void forRegionRows(Surface& s, InclusiveRect r, Fn fn) {
  r.right = std::min(r.right, s.width - 1);
  r.bottom = std::min(r.bottom, s.height - 1);
  if (s.bitCount() != 24 || !clipToScreen(r)) return;
  const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
  // Rows lie bottom-up in memory, so a run over several rows starts at the lowest one, r.bottom.
  // Padding between rows would be filtered as pixels, hence the stride test.
  if (r.left == 0 && w == s.width && s.stride() == w * 3) {
    fn(s.rowFromTop(r.bottom), static_cast<size_t>(w) * h);
    return;
  }
  for (int y = r.top; y <= r.bottom; ++y) fn(s.rowFromTop(y) + r.left * 3, static_cast<size_t>(w));
}

void drawSprites(Engine& e, const InclusiveRect& region, int from, int to) {
  // Counts down, so a lower number is drawn later and covers a higher one; nothing is drawn when
  // from is below to.
  for (int n = from; n >= to; --n) {
    const SpriteSlot& sp = e.graphics.sprites[n];
    if (!sp.name.empty() && sp.visible) sp.surface.drawTo(e.graphics.composeSurface, &region, sp.x, sp.y);
  }
}

void makeScreenSurfaces(GraphicsState& g) {
  for (Surface* s : {&g.frontSurface, &g.composeSurface, &g.bgSurface, &g.scratchSurface}) s->create(kScreenWidth, kScreenHeight);
}

}  // namespace

// Changes r even when the result is false, leaving it inverted.
bool clipToScreen(InclusiveRect& r) {
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, kWholeScreen.right);
  r.bottom = std::min(r.bottom, kWholeScreen.bottom);
  return r.left <= r.right && r.top <= r.bottom;
}

void startGraphics(Engine& e) {
  e.graphics = GraphicsState{};
  // The Surfaces come before followOutputScale, which takes the sizes and pixels of the twins from
  // them.
  makeScreenSurfaces(e.graphics);
  followOutputScale(e);
}

void resetGraphics(Engine& e) {
  GraphicsState& g = e.graphics;
  ScreenSettings& screen = g.screen.edit();
  screen.bgName = "black";
  for (Surface* s : {&g.frontSurface, &g.composeSurface, &g.bgSurface, &g.scratchSurface})
    s->fill(0, 0, s->width, s->height, 0);
  for (Surface* s : {&g.sharp.front, &g.sharp.compose, &g.sharp.scratch})
    if (!s->empty()) s->fill(0, 0, s->width, s->height, 0);
  // The screens and their twins are all black by now, so no enlargement is pending.
  g.sharp.staleSet = {};
  for (size_t i = 0; i < kStandCount; ++i) {
    StandSlot& st = g.stands.edit(i);
    st.name.clear();
    st.surface.release();
  }
  for (size_t i = 0; i < kSpriteCount; ++i) {
    SpriteSlot& sp = g.sprites.edit(i);
    sp.name.clear();
    sp.x = sp.y = 0;
    sp.surface.release();
  }
  g.animated.clear();
  screen.monochrome = false;
  screen.negaMode = 0;
  g.dirtyRect = {};
  presentRegion(e, g.frontSurface, kWholeScreen);
}

void markDirty(Engine& e, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  InclusiveRect& d = e.graphics.dirtyRect;
  int64_t l = left, t = top, r = right, b = bottom;
  // An empty rectangle must not join the union, or its 0, 0 corner would stretch every mark to the
  // top left of the screen.
  if (!(d.left == 0 && d.top == 0 && d.right == 0 && d.bottom == 0)) {
    l = std::min<int64_t>(l, d.left);
    t = std::min<int64_t>(t, d.top);
    r = std::max<int64_t>(r, d.right);
    b = std::max<int64_t>(b, d.bottom);
  }
  // Raised and lowered as the screen needs; a rectangle wholly off the screen stays inverted (empty).
  auto fit = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  d = InclusiveRect{fit(std::max<int64_t>(l, 0)), fit(std::max<int64_t>(t, 0)), fit(std::min<int64_t>(r, kWholeScreen.right)),
                    fit(std::min<int64_t>(b, kWholeScreen.bottom))};
}

void markPicture(Engine& e, const Surface& s, int32_t x, int32_t y) {
  // The sums are 64-bit so that a position near the 32-bit limit cannot overflow. A 100 pixel wide
  // cell at x 10 marks columns 10 to 111.
  markDirty(e, x, y, int64_t{x} + s.cellWidth() + 1, int64_t{y} + s.height + 1);
}

void invertRegion(Surface& s, const InclusiveRect& region) {
  forRegionRows(s, region, [](uint8_t* p, size_t pixels) {
    for (size_t i = 0; i < pixels * 3; ++i) p[i] = static_cast<uint8_t>(255 - p[i]);
  });
}

void monochromeRegion(Surface& s, const InclusiveRect& region, uint8_t tintR, uint8_t tintG, uint8_t tintB) {
  const RowKernels& k = activeKernels();
  forRegionRows(s, region, [&](uint8_t* p, size_t pixels) { k.greyTint(p, pixels, Bgr{tintB, tintG, tintR}); });
}

void compose(Engine& e, const InclusiveRect& area) {
  GraphicsState& g = e.graphics;
  InclusiveRect region = area;
  if (!clipToScreen(region)) return;
  Surface& out = g.composeSurface;
  const int w = region.right - region.left + 1, h = region.bottom - region.top + 1;
  if (!g.bgWindow.on()) {
    out.copyFrom(region.left, region.top, w, h, g.bgSurface, region.left, region.top);
  } else {
    const BgWindow& bw = g.bgWindow;
    out.fill(region.left, region.top, region.right + 1, region.bottom + 1, 0);
    // Here r and b are one past the end. A window 200 wide at x 100 under a full region gives l
    // 100 and r 300, copied from bgSurface column 0.
    int64_t l = std::max<int64_t>(region.left, bw.x), t = std::max<int64_t>(region.top, bw.y);
    int64_t r = std::min<int64_t>(region.right + 1, int64_t{bw.x} + bw.w);
    int64_t b = std::min<int64_t>(region.bottom + 1, int64_t{bw.y} + bw.h);
    if (l < r && t < b)
      out.copyFrom(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(b - t), g.bgSurface,
                   static_cast<int>(l - bw.x), static_cast<int>(t - bw.y));
  }
  // With humanz 25, sprites 255 to 26 lie behind the stands and 25 to 0 in front; with 255 the
  // first call draws nothing.
  const int humanz = std::clamp(g.humanz, 0, 255);
  drawSprites(e, region, 255, humanz + 1);
  for (const StandSlot& st : g.stands)
    if (!st.name.empty()) st.surface.drawTo(out, &region, st.x, st.y);
  drawSprites(e, region, humanz, 0);
  // Mode 1 inverts the picture that the tint then colours, mode 2 inverts the tinted result;
  // without a tint the two look the same.
  if (g.screen->negaMode == 1) invertRegion(out, region);
  if (g.screen->monochrome) monochromeRegion(out, region, g.screen->tintR, g.screen->tintG, g.screen->tintB);
  if (g.screen->negaMode == 2) invertRegion(out, region);
  markTwinStale(e, out, region);  // the layers below the text hold no text to draw sharp
  // Runs after the stale mark, since a later mark would let the enlargement overwrite whatever the
  // hook draws straight into the twin.
  e.hooks.messageWindow.call.compose(e, region);
}

}  // namespace zorv::engine
