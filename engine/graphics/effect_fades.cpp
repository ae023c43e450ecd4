// The blending kinds: the cross-fade (10) and the mask wipes with a hard (15) and a soft (18) edge.
#include <algorithm>
#include <vector>

#include "engine/graphics/blend_rows.h"
#include "engine/graphics/effect_frames.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/image_loader.h"
#include "engine/graphics/mul_table.h"
#include "engine/host/engine.h"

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

// Level L from 1 to 255; each frame recomputes every second byte of the region (alternating which),
// so the picture on the window lags the level by at most one frame's half.
void crossFade(Engine& e, int32_t d, const InclusiveRect& r) {
  GraphicsState& g = e.graphics;
  const RowKernels& k = activeKernels();
  g.scratchSurface.copyFrom(0, 0, 640, 480, g.frontSurface, 0, 0);
  const size_t bytes = r.left <= r.right ? static_cast<size_t>(r.right - r.left + 1) * 3 : 0;
  int level = 1;
  int first = 1;  // the odd-numbered bytes of each row of the region (counting from 0), then the even ones
  for (;;) {
    const uint32_t t0 = e.platform.clock().now();
    for (int y = r.top; y <= r.bottom && bytes; ++y) {
      const size_t at = static_cast<size_t>(r.left) * 3;
      k.fadeHalf(g.frontSurface.rowFromTop(y) + at, g.composeSurface.rowFromTop(y) + at,
                 g.scratchSurface.rowFromTop(y) + at, bytes, first, level);
    }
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
// mask; dark pixels first). The hard edge takes the new colour at once; the soft edge fades each
// pixel in over the next 255 counter steps.
void maskWipe(Engine& e, bool soft, int32_t d, std::string_view maskTag, const InclusiveRect& r) {
  GraphicsState& g = e.graphics;
  tileMask(e, maskTag);
  Surface& front = g.frontSurface;
  const Surface& now = g.composeSurface;
  Surface& mask = g.scratchSurface;
  Surface old;
  std::vector<uint8_t> finished;  // the soft edge's pixels already done, one byte per screen pixel
  if (soft) {
    old = front;
    finished.assign(640 * 480, 0);
  }
  const int64_t perStep = soft ? d / 512 : d / 256;
  const int end = soft ? 512 : 255;
  int64_t c = 1;
  do {
    const uint32_t t0 = e.platform.clock().now();
    for (int y = r.top; y <= r.bottom; ++y) {
      uint8_t* f = front.rowFromTop(y);
      const uint8_t* n = now.rowFromTop(y);
      uint8_t* m = mask.rowFromTop(y);
      const uint8_t* o = soft ? old.rowFromTop(y) : nullptr;
      uint8_t* done = soft ? finished.data() + static_cast<size_t>(y) * 640 : nullptr;
      for (int x = r.left; x <= r.right; ++x) {
        const int i = x * 3;
        if (!soft) {
          if (m[i] > c) continue;
          f[i] = n[i], f[i + 1] = n[i + 1], f[i + 2] = n[i + 2];
          m[i] = 255;
          continue;
        }
        if (done[x]) continue;
        const int64_t kk = c - m[i];
        if (kk >= 255) {
          f[i] = n[i], f[i + 1] = n[i + 1], f[i + 2] = n[i + 2];
          done[x] = 1;
        } else if (kk > 0) {
          const uint8_t* mo = mulTable[255 - kk].data();
          const uint8_t* mn = mulTable[kk].data();
          for (int ch = 0; ch < 3; ++ch) f[i + ch] = static_cast<uint8_t>(mo[o[i + ch]] + mn[n[i + ch]]);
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
