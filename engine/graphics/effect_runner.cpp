// The effect runner and the kinds that are plain copies of the new picture to the window: instant,
// blinds, soft wipes and scrolls.
#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/core/message_pump.h"
#include "engine/graphics/effect_frames.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/graphics_texts.h"
#include "engine/graphics/layers.h"
#include "engine/graphics/sharp_screen.h"

namespace zorv::engine {

namespace {

// Kinds 2-5: 16 passes of 1-pixel lines 16 apart, in either direction.
void blinds(Engine& e, bool rows, bool reverse, int32_t d, const InclusiveRect& r) {
  const Surface& now = e.graphics.composeSurface;
  FramePacer pacer(e, d / 16);
  for (int pass = 0; pass < 16; ++pass) {
    const int i = reverse ? 15 - pass : pass;
    pacer.begin();
    if (rows) {
      for (int y = r.top + i; y <= r.bottom; y += 16) presentRow(e, now, y, r);
    } else {
      for (int x = r.left + i; x <= r.right; x += 16) presentColumn(e, now, x, r);
    }
    pacer.end();
  }
}

// Kinds 6-9: a band of 24 lines, 23 apart, sweeping over the screen 24 lines a frame, so each line is
// copied in the frame its band passes it.
void softWipe(Engine& e, bool rows, bool reverse, int32_t d, const InclusiveRect& r) {
  const Surface& now = e.graphics.composeSurface;
  const int last = rows ? 1009 : 1169;  // the screen's extent plus 23 x 23
  FramePacer pacer(e, d / (rows ? 42 : 48));
  for (int f = 0; 24 * f <= last; ++f) {
    const int p = reverse ? last - 24 * f : 24 * f;
    pacer.begin();
    for (int j = 0; j < 24; ++j) {
      const int line = p - 23 * j;
      if (rows && line >= r.top && line <= r.bottom) presentRow(e, now, line, r);
      if (!rows && line >= r.left && line <= r.right) presentColumn(e, now, line, r);
    }
    pacer.end();
  }
}

// The window's picture as a Surface, which the scroll kinds move like the window's own contents.
Surface windowContents(Engine& e) {
  Surface s;
  s.create(640, 480);
  const platform::ClientImage& client = e.platform.window().client();
  for (int y = 0; y < 480; ++y) {
    uint8_t* p = s.rowFromTop(y);
    for (int x = 0; x < 640; ++x, p += 3) {
      uint32_t c = client.at(x, y);
      p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return s;
}

// Kinds 11-14, over the whole screen: 80 frames, each moving the window's picture by 8 columns (or 6
// rows) and bringing in as many of the new picture at the edge it leaves.
void scroll(Engine& e, int kind, int32_t d) {
  const Surface& now = e.graphics.composeSurface;
  Surface shown = windowContents(e);
  const bool horizontal = kind == 11 || kind == 12;
  const bool towardsEnd = kind == 11 || kind == 13;  // right or down
  const int step = horizontal ? 8 : 6, extent = horizontal ? 640 : 480;
  FramePacer pacer(e, d / 80);
  for (int f = 0; f < 80; ++f) {
    const int p = towardsEnd ? extent - step - step * f : step * f;
    pacer.begin();
    if (horizontal) {
      for (int y = 0; y < 480; ++y) {
        uint8_t* row = shown.rowFromTop(y);
        if (towardsEnd) {
          std::memmove(row + step * 3, row, (640 - step) * 3);
        } else {
          std::memmove(row, row + step * 3, (640 - step) * 3);
        }
      }
      shown.copyFrom(towardsEnd ? 0 : 640 - step, 0, step, 480, now, p, 0);
    } else {
      Surface moved = shown;
      shown.copyFrom(0, towardsEnd ? step : 0, 640, 480 - step, moved, 0, towardsEnd ? 0 : step);
      shown.copyFrom(0, towardsEnd ? 0 : 480 - step, 640, step, now, 0, p);
    }
    presentRegion(e, shown, kWholeScreen);
    pacer.end();
  }
}

}  // namespace

FramePacer::FramePacer(Engine& e, int64_t stepMs)
    : e_(e), step_(static_cast<uint32_t>(std::clamp<int64_t>(stepMs, 0, UINT32_MAX))) {}

void FramePacer::begin() { t0_ = e_.platform.clock().now(); }

uint32_t FramePacer::elapsed() const { return e_.platform.clock().now() - t0_; }

void FramePacer::end(bool pumpMessage) {
  if (pumpMessage) e_.platform.queue().pumpOne();
  uint32_t spent = elapsed();
  if (spent < step_) rest(e_, step_ - spent);
}

int64_t atLeastOneStep(Engine& e, int64_t inc, uint32_t elapsed, int64_t perStep) {
  if (inc > 0) return inc;
  if (elapsed < perStep) rest(e, static_cast<uint32_t>(perStep - elapsed));
  return 1;
}

void presentRegion(Engine& e, const Surface& s, const InclusiveRect& region) {
  InclusiveRect r = region;
  // A warp shows nothing on its way: the window gets the whole screen once it arrives.
  if (e.reader.warping || s.bitCount() != 24 || !clipToScreen(r)) return;
  const platform::Rect part{r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1};
  platform::Window& window = e.platform.window();
  window.presentBottomUp24(s.bits.data(), s.width, s.height, s.stride(), part, r.left, r.top);
  if (const Surface* twin = sharpTwin(e, s))
    window.presentScaled24(twin->bits.data(), twin->width, twin->height, twin->stride(), sharpFactor(e), part);
}

void presentColumn(Engine& e, const Surface& s, int x, const InclusiveRect& r) {
  presentRegion(e, s, {x, r.top, x, r.bottom});
}

void presentRow(Engine& e, const Surface& s, int y, const InclusiveRect& r) {
  presentRegion(e, s, {r.left, y, r.right, y});
}

void runEffect(Engine& e, int32_t kind, int32_t d, std::string_view mask, const InclusiveRect& region) {
  GraphicsState& g = e.graphics;
  if (kind == -1) errorBox(e, title::kError, gfxtext::kUndefinedEffect);
  if (kind == 0) return;
  if (kind < 1 || kind > 18) errorBox(e, title::kError, gfxtext::kBadEffectKind);
  InclusiveRect r = region;
  g.dirtyRect = {};
  // A region wholly off the screen still runs the effect's time, but draws nothing.
  if (!clipToScreen(r)) r = {0, 0, -1, -1};
  // On a warp's way every effect is over at once: its new picture, unshown.
  if (e.reader.warping) kind = 1;
  switch (kind) {
    case 1: break;
    case 2: case 3: blinds(e, false, kind == 3, d, r); break;
    case 4: case 5: blinds(e, true, kind == 5, d, r); break;
    case 6: case 7: softWipe(e, false, kind == 7, d, r); break;
    case 8: case 9: softWipe(e, true, kind == 9, d, r); break;
    case 10: crossFade(e, d, r); break;
    case 11: case 12: case 13: case 14: scroll(e, kind, d); break;
    case 15: case 18: maskWipe(e, kind == 18, d, mask, r); break;
    case 16: mosaic(e, false, d); return;  // the mosaic stays on the screen: no finish
    case 17: mosaic(e, true, d); r = kWholeScreen; break;
  }
  if (r.left <= r.right) {
    g.frontSurface.copyFrom(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, g.composeSurface, r.left, r.top);
    copyTwin(e, g.frontSurface, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, g.composeSurface, r.left, r.top);
    presentRegion(e, g.frontSurface, r);
  }
  if (kind != 1) rest(e, static_cast<uint32_t>(std::max(g.effectBlank, 0)));
}

void showEffect(Engine& e, const EffectRequest& request) {
  GraphicsState& g = e.graphics;
  if (request.direct) {
    compose(e, g.dirtyRect);
    runEffect(e, request.number, request.duration, request.mask, g.dirtyRect);
    return;
  }
  if (request.number == 0) return;
  if (request.number < 0 || request.number >= kEffectSlots)
    errorBox(e, title::kError, formatMessage(gfxtext::kEffectNumberOutOfRange.data(), request.number));
  // A copy: the mask tag is loaded while the slot table stays as it is.
  const EffectSlot slot = g.effects[request.number];
  compose(e, g.dirtyRect);
  runEffect(e, slot.kind, slot.duration, slot.mask, g.dirtyRect);
}

}  // namespace zorv::engine
