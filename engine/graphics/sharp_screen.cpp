/*
 * Keeps an enlarged twin, factor times as wide and high, beside each of the front, compose and
 * scratch Surfaces, so that detail finer than a screen pixel can be held there. Changes to a
 * screen Surface are either enlarged at once by enlargeTwin or noted by markTwinStale as one
 * pending rectangle per twin. sharpTwin settles that rectangle before handing the twin out, so a
 * caller sees current pixels and a late enlargement cannot cover what it draws. At factor 1 no
 * Surface has a twin, and the copying, saving and enlarging functions leave the twins alone.
 */
#include "engine/graphics/sharp_screen.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/graphics/layers.h"
#include "platform/scale_filter.h"

namespace zorv::engine {

int sharpFactor(const Engine& e) { return e.graphics.sharp.factor; }

namespace {

// The screen Surface's place in SharpScreen's tables: 0 front, 1 compose, 2 scratch, -1 none.
int screenIndex(const Engine& e, const Surface& s) {
  const GraphicsState& g = e.graphics;
  if (g.sharp.factor <= 1) return -1;
  // Surfaces are told apart by address, so a copy of a screen Surface has no twin, and neither has
  // bgSurface.
  if (&s == &g.frontSurface) return 0;
  if (&s == &g.composeSurface) return 1;
  if (&s == &g.scratchSurface) return 2;
  return -1;
}

Surface& twinAt(GraphicsState& g, int index) {
  return index == 0 ? g.sharp.front : index == 1 ? g.sharp.compose : g.sharp.scratch;
}

bool inside(const InclusiveRect& a, const InclusiveRect& b) {
  return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
}

// r of s enlarged into its twin, whatever is stale.
void enlargeNow(Engine& e, const Surface& s, Surface& twin, InclusiveRect r);

void settle(Engine& e, const Surface& s, int index) {
  SharpScreen& sharp = e.graphics.sharp;
  if (!sharp.staleSet[static_cast<size_t>(index)]) return;
  sharp.staleSet[static_cast<size_t>(index)] = false;
  enlargeNow(e, s, twinAt(e.graphics, index), sharp.stale[static_cast<size_t>(index)]);
}

}  // namespace

Surface* sharpTwin(Engine& e, const Surface& s) {
  const int index = screenIndex(e, s);
  if (index < 0) return nullptr;
  settle(e, s, index);
  return &twinAt(e.graphics, index);
}

// Only notes the work, so repeated changes cost one enlargement. Two marks merge into their
// bounding box: {0, 0, 9, 9} and {100, 100, 109, 109} become {0, 0, 109, 109}, and the pixels
// between are enlarged again too.
void markTwinStale(Engine& e, const Surface& s, InclusiveRect r) {
  const int index = screenIndex(e, s);
  if (index < 0 || !clipToScreen(r)) return;
  SharpScreen& sharp = e.graphics.sharp;
  InclusiveRect& stale = sharp.stale[static_cast<size_t>(index)];
  if (sharp.staleSet[static_cast<size_t>(index)])
    r = {std::min(r.left, stale.left), std::min(r.top, stale.top), std::max(r.right, stale.right), std::max(r.bottom, stale.bottom)};
  stale = r;
  sharp.staleSet[static_cast<size_t>(index)] = true;
}

void enlargeTwin(Engine& e, const Surface& s, InclusiveRect r) {
  const int index = screenIndex(e, s);
  if (index < 0 || !clipToScreen(r)) return;
  SharpScreen& sharp = e.graphics.sharp;
  // A stale part wholly inside r is enlarged with it now; any other is settled first.
  if (sharp.staleSet[static_cast<size_t>(index)] && inside(sharp.stale[static_cast<size_t>(index)], r))
    sharp.staleSet[static_cast<size_t>(index)] = false;
  settle(e, s, index);
  enlargeNow(e, s, twinAt(e.graphics, index), r);
}

namespace {

// Repeats each pixel factor times across and down: at factor 3, pixel (10, 5) fills columns 30 to
// 32 of rows 15 to 17. Only the first of those rows is built pixel by pixel; the others are copies
// of it. The rectangle must already lie on the screen.
void enlargeNow(Engine& e, const Surface& s, Surface& twinSurface, InclusiveRect r) {
  Surface* twin = &twinSurface;
  const int k = e.graphics.sharp.factor;
  const int pixels = r.right - r.left + 1;
  const size_t rowBytes = static_cast<size_t>(pixels) * k * 3;
  for (int y = r.top; y <= r.bottom; ++y) {
    const uint8_t* from = s.rowFromTop(y) + r.left * 3;
    uint8_t* first = twin->rowFromTop(y * k) + r.left * k * 3;
    uint8_t* d = first;
    // Four bytes a store, each overlapping the next pixel's first byte, which its own store puts
    // right; the row's last pixel takes three.
    for (int x = 0; x + 1 < pixels; ++x, from += 3) {
      uint32_t v;
      std::memcpy(&v, from, 4);
      for (int i = 0; i < k; ++i, d += 3) std::memcpy(d, &v, 4);
    }
    // Packed low byte first, which gives back the pixel's byte order on a little-endian machine.
    const uint32_t last = from[0] | uint32_t{from[1]} << 8 | uint32_t{from[2]} << 16;  // nothing read past it
    for (int i = 0; i + 1 < k; ++i, d += 3) std::memcpy(d, &last, 4);
    // Three bytes only, because a fourth would change the pixel right of the region or run past
    // the row.
    std::memcpy(d, &last, 3);
    for (int j = 1; j < k; ++j) std::memcpy(twin->rowFromTop(y * k + j) + r.left * k * 3, first, rowBytes);
  }
}

}  // namespace

// Repeats on the twins a copy between screen-sized Surfaces. When src has no twin the pixels are
// enlarged from dst, not from src, so the copy into dst itself must be done before this call.
void copyTwin(Engine& e, const Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy) {
  Surface* to = sharpTwin(e, dst);
  if (!to) return;
  const int k = e.graphics.sharp.factor;
  if (const Surface* from = sharpTwin(e, src)) {
    to->copyFrom(x * k, y * k, w * k, h * k, *from, sx * k, sy * k);
    return;
  }
  // Clipped as Surface::copyFrom clips, to both pictures.
  if (sx < 0) x -= sx, w += sx, sx = 0;
  if (sy < 0) y -= sy, h += sy, sy = 0;
  // A target at x -20 with w 100 and sx 0 becomes x 0, w 80, sx 20.
  if (x < 0) sx -= x, w += x, x = 0;
  if (y < 0) sy -= y, h += y, y = 0;
  w = std::min({w, src.width - sx, dst.width - x});
  h = std::min({h, src.height - sy, dst.height - y});
  if (w <= 0 || h <= 0) return;
  enlargeTwin(e, dst, {x, y, x + w - 1, y + h - 1});
}

// Takes before as the earlier content of dst at (x, y) and enlarges just the pixels that differ
// now, so the twin keeps its finer detail wherever dst did not change.
void enlargeChanged(Engine& e, const Surface& dst, int x, int y, const Surface& before) {
  Surface* twin = sharpTwin(e, dst);
  if (!twin) return;
  for (int j = 0; j < before.height; ++j) {
    const int sy = y + j;
    if (sy < 0 || sy >= dst.height) continue;
    const uint8_t* was = before.rowFromTop(j);
    const uint8_t* now = dst.rowFromTop(sy);
    for (int i = 0; i < before.width; ++i) {
      const int sx = x + i;
      if (sx < 0 || sx >= dst.width || std::memcmp(was + i * 3, now + sx * 3, 3) == 0) continue;
      enlargeTwin(e, dst, {sx, sy, sx, sy});
    }
  }
}

void saveTwinPart(Engine& e, const Surface& screen, int x, int y, int w, int h, Surface& into) {
  const Surface* twin = sharpTwin(e, screen);
  if (!twin || w <= 0 || h <= 0) {
    // An empty Surface tells restoreTwinPart that there is nothing to put back.
    into.release();
    return;
  }
  const int k = e.graphics.sharp.factor;
  into.create(w * k, h * k);
  into.copyFrom(0, 0, w * k, h * k, *twin, x * k, y * k);
}

void restoreTwinPart(Engine& e, const Surface& screen, int x, int y, const Surface& from) {
  Surface* twin = sharpTwin(e, screen);
  if (!twin || from.empty()) return;
  const int k = e.graphics.sharp.factor;
  // The saved part is already measured in twin pixels, so its size is not multiplied, unlike its
  // position.
  twin->copyFrom(x * k, y * k, from.width, from.height, from, 0, 0);
}

void restoreTwinRect(Engine& e, const Surface& screen, int x, int y, int w, int h, const Surface& whole) {
  Surface* twin = sharpTwin(e, screen);
  // A copy of another size, such as one taken at a different factor, would not line up with the
  // twin and is ignored.
  if (!twin || whole.width != twin->width || whole.height != twin->height) return;
  const int k = e.graphics.sharp.factor;
  twin->copyFrom(x * k, y * k, w * k, h * k, whole, x * k, y * k);
}

bool followOutputScale(Engine& e) {
  GraphicsState& g = e.graphics;
  const int want = e.reader.sharpText ? platform::wholeScaleFor(e.platform.window().outputScale()) : 1;
  if (want == g.sharp.factor) return false;
  // Set before the loop, because enlargeTwin finds the twin and its scale through the factor.
  // Pending rectangles are dropped since each twin is released or enlarged whole: factor 2 makes
  // 1280 x 960 twins, and finer detail in the old ones is lost.
  g.sharp.factor = want;
  g.sharp.staleSet = {};
  for (auto [twin, screen] : {std::pair{&g.sharp.front, &g.frontSurface}, {&g.sharp.compose, &g.composeSurface},
                              {&g.sharp.scratch, &g.scratchSurface}}) {
    if (want <= 1) {
      twin->release();
      continue;
    }
    twin->create(screen->width * want, screen->height * want);
    enlargeTwin(e, *screen, kWholeScreen);
  }
  return true;
}

}  // namespace zorv::engine
