// Quakes: the window shows frontSurface shaken to and fro, the uncovered strip black; no window
// message is taken meanwhile, and frontSurface itself does not change.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/graphics/effect_frames.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/layers.h"

namespace zorv::engine {

void quake(Engine& e, bool vertical, int32_t amplitude, int32_t duration) {
  const Surface& front = e.graphics.frontSurface;
  if (amplitude > 0) {
    // In units of the pass's step (4k pixels across, 3k down): out, back, out the other way, back.
    static constexpr int kPath[16] = {0, 1, 2, 3, 4, 3, 2, 1, 0, -1, -2, -3, -4, -3, -2, -1};
    FramePacer pacer(e, duration / (16 * int64_t{amplitude}));
    Surface frame;
    frame.create(640, 480);
    for (int64_t k = amplitude; k >= 1; --k) {
      const int64_t step = (vertical ? 3 : 4) * k;
      for (int offset : kPath) {
        pacer.begin();
        const int shift = static_cast<int>(std::clamp<int64_t>(offset * step, -640, 640));
        frame.fill(0, 0, 640, 480, 0);
        frame.copyFrom(vertical ? 0 : shift, vertical ? shift : 0, 640, 480, front, 0, 0);
        presentRegion(e, frame, kWholeScreen);
        pacer.end(false);
      }
    }
  }
  presentRegion(e, front, kWholeScreen);
}

}  // namespace zorv::engine
