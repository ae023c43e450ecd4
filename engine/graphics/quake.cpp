// Quakes: the window shows frontSurface shaken to and fro, the uncovered strip black; no window
// message is taken meanwhile but the close box and a signal, and frontSurface itself does not change.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/graphics/effect_frames.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/layers.h"

namespace zorv::engine {

namespace {

// Past this amplitude the first step of a pass (4k across, 3k down) already moves the whole picture
// out of the window, so every larger pass shows the same frames: the picture, then black. Passes
// beyond it would only add time, with no message taken, so the amplitude stops here. Bound of one
// quake: at most 16 x 160 = 2560 frames, lasting the duration (plus the drawing of those frames).
constexpr int32_t kLargestVisibleAmplitude = 160;
static_assert(4 * kLargestVisibleAmplitude >= 640 && 3 * kLargestVisibleAmplitude >= 480);

}  // namespace

void quake(Engine& e, bool vertical, int32_t amplitude, int32_t duration) {
  const Surface& front = e.graphics.frontSurface;
  if (amplitude > 0 && !e.reader.warping) {
    amplitude = std::min(amplitude, kLargestVisibleAmplitude);
    // In units of the pass's step (4k pixels across, 3k down): out, back, out the other way, back.
    static constexpr int kPath[16] = {0, 1, 2, 3, 4, 3, 2, 1, 0, -1, -2, -3, -4, -3, -2, -1};
    const int size = vertical ? 480 : 640;
    FramePacer pacer(e, duration / (16 * int64_t{amplitude}));
    Surface frame;
    frame.create(640, 480);
    int shown = -1;  // the shift the window shows; never a valid one at first
    for (int64_t k = amplitude; k >= 1; --k) {
      const int64_t step = (vertical ? 3 : 4) * k;
      for (int offset : kPath) {
        pacer.begin();
        int shift = static_cast<int>(std::clamp<int64_t>(offset * step, -size, size));
        if (shift == -size) shift = size;  // out of sight either way: all black
        // A frame the window already shows (black again in a large pass) is not drawn again; its
        // time passes all the same.
        if (shift != shown) {
          frame.fill(0, 0, 640, 480, 0);
          frame.copyFrom(vertical ? 0 : shift, vertical ? shift : 0, 640, 480, front, 0, 0);
          presentRegion(e, frame, kWholeScreen);
          shown = shift;
        }
        pacer.end(false);
      }
    }
  }
  presentRegion(e, front, kWholeScreen);
}

}  // namespace zorv::engine
