// The blending kinds: the cross-fade (10) and the mask wipes with a hard (15) and a soft (18) edge.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/graphics/blend_rows.h"
#include "engine/graphics/effect_frames.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/image_loader.h"
#include "engine/graphics/mul_table.h"
#include "engine/graphics/sharp_screen.h"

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

// crossFadeFrame at output resolution: each byte of a block takes the blend when the byte of its
// layout pixel does, so outside the text the frame is the layout's frame enlarged, exactly.
void crossFadeTwins(Engine& e, const InclusiveRect& r, int first, int level) {
  GraphicsState& g = e.graphics;
  const Surface* old = sharpTwin(e, g.frontSurface);
  const Surface* now = sharpTwin(e, g.composeSurface);
  Surface* out = sharpTwin(e, g.scratchSurface);
  if (!old || !now || !out || r.left > r.right) return;
  const int k = sharpFactor(e);
  const auto& mo = mulTable[255 - level];
  const auto& mn = mulTable[level];
  for (int y = r.top * k; y < (r.bottom + 1) * k; ++y) {
    const uint8_t* o = old->rowFromTop(y);
    const uint8_t* n = now->rowFromTop(y);
    uint8_t* d = out->rowFromTop(y);
    for (int x = r.left; x <= r.right; ++x)
      for (int c = 0; c < 3; ++c) {
        if ((((x - r.left) * 3 + c) & 1) != first) continue;
        for (int i = x * k * 3 + c; i < (x + 1) * k * 3; i += 3) d[i] = static_cast<uint8_t>(mo[o[i]] + mn[n[i]]);
      }
  }
}

// softWipeFrame at output resolution, each block by the mask of its layout pixel.
void softWipeTwins(Engine& e, const Surface& old, const InclusiveRect& r, int counter) {
  GraphicsState& g = e.graphics;
  const Surface* now = sharpTwin(e, g.composeSurface);
  Surface* out = sharpTwin(e, g.frontSurface);
  if (!now || !out || old.empty() || r.left > r.right) return;
  const int k = sharpFactor(e);
  for (int y = r.top * k; y < (r.bottom + 1) * k; ++y) {
    const uint8_t* mask = g.scratchSurface.rowFromTop(y / k);
    const uint8_t* o = old.rowFromTop(y);
    const uint8_t* n = now->rowFromTop(y);
    uint8_t* d = out->rowFromTop(y);
    for (int x = r.left; x <= r.right; ++x) {
      const int w = std::clamp(counter - mask[x * 3], 0, 255);
      const auto& mo = mulTable[255 - w];
      const auto& mn = mulTable[w];
      for (int i = x * k * 3; i < (x + 1) * k * 3; ++i) d[i] = static_cast<uint8_t>(mo[o[i]] + mn[n[i]]);
    }
  }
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
  copyTwin(e, g.scratchSurface, 0, 0, 640, 480, g.frontSurface, 0, 0);
  int level = 1;
  int first = 1;  // the odd-numbered bytes of each row of the region (counting from 0), then the even ones
  for (;;) {
    const uint32_t t0 = e.platform.clock().now();
    crossFadeFrame(g.frontSurface, g.composeSurface, g.scratchSurface, r, first, level);
    crossFadeTwins(e, r, first, level);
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
  Surface oldTwin;
  if (soft) saveTwinPart(e, front, 0, 0, 640, 480, oldTwin);
  const int64_t perStep = soft ? d / 512 : d / 256;
  const int end = soft ? 512 : 255;
  int64_t c = 1;
  do {
    const uint32_t t0 = e.platform.clock().now();
    if (soft) {
      softWipeFrame(old, now, mask, front, r, static_cast<int>(c));
      softWipeTwins(e, oldTwin, r, static_cast<int>(c));
    } else {
      for (int y = r.top; y <= r.bottom; ++y) {
        uint8_t* f = front.rowFromTop(y);
        const uint8_t* n = now.rowFromTop(y);
        uint8_t* m = mask.rowFromTop(y);
        for (int i = r.left * 3; i <= r.right * 3; i += 3) {
          if (m[i] > c) continue;
          f[i] = n[i], f[i + 1] = n[i + 1], f[i + 2] = n[i + 2];
          m[i] = 255;
          copyTwin(e, front, i / 3, y, 1, 1, now, i / 3, y);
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
