// What the effect kinds share: the frame pacing of the multimedia clock and the presents of frames.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/graphics/surface.h"

namespace zorv::engine {

struct Engine;

// One frame of a fixed step: begin() notes the time; end() takes and dispatches at most one waiting
// window message (unless told not to) and rests for the rest of the step (see rest(): the close box
// and a signal are answered even in a long step).
class FramePacer {
 public:
  // A negative step (a negative duration) is no pause at all.
  FramePacer(Engine& e, int64_t stepMs);
  void begin();
  void end(bool pumpMessage = true);
  // Milliseconds since begin().
  uint32_t elapsed() const;

 private:
  Engine& e_;
  uint32_t step_;
  uint32_t t0_ = 0;
};

// The increment of the variable-speed kinds (10, 15, 18): `inc`, or when it is 0, 1 after sleeping
// what is left of `perStep` ms in this frame.
int64_t atLeastOneStep(Engine& e, int64_t inc, uint32_t elapsed, int64_t perStep);

// Presents columns or rows of a Surface where they are (one present per column or row).
void presentColumn(Engine& e, const Surface& s, int x, const InclusiveRect& region);
void presentRow(Engine& e, const Surface& s, int y, const InclusiveRect& region);

// One frame of the cross-fade: every second byte of the region (from `first`) of `out` becomes the
// blend of old and new at the level.
void crossFadeFrame(const Surface& old, const Surface& now, Surface& out, const InclusiveRect& r, int first, int level);
// One frame of the soft mask wipe at a counter (see RowKernels::maskFade).
void softWipeFrame(const Surface& old, const Surface& now, const Surface& mask, Surface& out, const InclusiveRect& r,
                   int counter);

// The kinds whose frames are more than copies.
void crossFade(Engine& e, int32_t duration, const InclusiveRect& region);
void maskWipe(Engine& e, bool soft, int32_t duration, std::string_view mask, const InclusiveRect& region);
void mosaic(Engine& e, bool in, int32_t duration);

}  // namespace zorv::engine
