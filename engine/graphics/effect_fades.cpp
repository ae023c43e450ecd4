// The blending kinds: the cross-fade (10) and the mask wipes with a hard (15) and a soft (18) edge.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/graphics/blend_rows.h"
#include "engine/graphics/effect_frames.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/image_loader.h"

namespace zorv::engine {

namespace {

// The mask tag's first cell repeated over scratchSurface from the top-left corner. A mask without a
// usable cell is all 0: every pixel changes at the first frame.
void tileMask(Engine& e, std::string_view tag) {
  Surface& scratch = e.graphics.scratchSurface;
  Surface mask;
  loadTag(e, mask, tag);
  const int cw = mask.cellWidth(), ch = mask.height;
  if (cw < 1 || ch < 1) {
    scratch.fill(0, 0, 640, 480, 0);
    return;
  }
  for (int y = 0; y < 480; y += ch)
    for (int x = 0; x < 640; x += cw) scratch.copyFrom(x, y, cw, ch, mask, 0, 0);
}

}  // namespace

void crossFadeFrame(const Surface& old, const Surface& now, Surface& out, const InclusiveRect& r, int first, int level) {
  if (r.left > r.right) return;
  const RowKernels& k = activeKernels();
  const size_t at = static_cast<size_t>(r.left) * 3, bytes = static_cast<size_t>(r.right - r.left + 1) * 3;
  for (int y = r.top; y <= r.bottom; ++y)
    k.fadeHalf(old.rowFromTop(y) + at, now.rowFromTop(y) + at, out.rowFromTop(y) + at, bytes, first, level);
}

void softWipeFrame(const Surface& old, const Surface& now, const Surface& mask, Surface& out, const InclusiveRect& r,
                   int counter) {
  if (r.left > r.right) return;
  const RowKernels& k = activeKernels();
  const size_t at = static_cast<size_t>(r.left) * 3;
  const int pixels = r.right - r.left + 1;
  for (int y = r.top; y <= r.bottom; ++y)
    k.maskFade(old.rowFromTop(y) + at, now.rowFromTop(y) + at, mask.rowFromTop(y) + at, out.rowFromTop(y) + at, pixels,
               counter);
}

// Level L from 1 to 255; each frame recomputes every second byte of the region (alternating which),
// so the picture on the window lags the level by at most one frame's half.
void crossFade(Engine& e, int32_t d, const InclusiveRect& r) {
  GraphicsState& g = e.graphics;
  g.scratchSurface.copyFrom(0, 0, 640, 480, g.frontSurface, 0, 0);
  int level = 1;
  int first = 1;  // the odd-numbered bytes of each row of the region (counting from 0), then the even ones
  for (;;) {
    const uint32_t t0 = e.platform.clock().now();
    crossFadeFrame(g.frontSurface, g.composeSurface, g.scratchSurface, r, first, level);
    presentRegion(e, g.scratchSurface, r);
    if (level == 255) break;
    e.platform.queue().pumpOne();
    const uint32_t spent = e.platform.clock().now() - t0;
    // A duration of 0 or less has no time to spread the fade over: the next frame is the last.
    int64_t inc = d > 0 ? int64_t{spent} * 256 / d : 255;
    inc = atLeastOneStep(e, inc, spent, d / 256);
    level = static_cast<int>(std::min<int64_t>(level + inc, 255));
    first ^= 1;
  }
}

// A pixel of the region changes when a counter passes its mask value (the blue byte of the tiled
// mask; dark pixels first). The hard edge takes the new colour at once and marks the pixel done in
// the mask; the soft edge fades each pixel in over the next 255 counter steps, a pure function of
// the counter, so finished pixels need no marks of their own.
void maskWipe(Engine& e, bool soft, int32_t d, std::string_view maskTag, const InclusiveRect& r) {
  GraphicsState& g = e.graphics;
  tileMask(e, maskTag);
  Surface& front = g.frontSurface;
  const Surface& now = g.composeSurface;
  Surface& mask = g.scratchSurface;
  const Surface old = soft ? front : Surface{};
  const int64_t perStep = soft ? d / 512 : d / 256;
  const int end = soft ? 512 : 255;
  int64_t c = 1;
  do {
    const uint32_t t0 = e.platform.clock().now();
    if (soft) {
      softWipeFrame(old, now, mask, front, r, static_cast<int>(c));
    } else {
      for (int y = r.top; y <= r.bottom; ++y) {
        uint8_t* f = front.rowFromTop(y);
        const uint8_t* n = now.rowFromTop(y);
        uint8_t* m = mask.rowFromTop(y);
        for (int i = r.left * 3; i <= r.right * 3; i += 3) {
          if (m[i] > c) continue;
          f[i] = n[i], f[i + 1] = n[i + 1], f[i + 2] = n[i + 2];
          m[i] = 255;
        }
      }
    }
    presentRegion(e, front, r);
    e.platform.queue().pumpOne();
    const uint32_t spent = e.platform.clock().now() - t0;
    c += atLeastOneStep(e, spent / std::max<int64_t>(1, perStep), spent, perStep);
  } while (c < end);
}

}  // namespace zorv::engine
