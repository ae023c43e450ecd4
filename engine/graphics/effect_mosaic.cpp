// The mosaics over the whole screen: out of the old picture (16), which stays on the screen as its
// coarsest mosaic until the next effect, and into the new one (17), from coarse blocks to full detail.
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/message_pump.h"
#include "engine/graphics/effect_frames.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/layers.h"
#include "engine/graphics/sharp_screen.h"

namespace zorv::engine {

namespace {

// Fills every size x size block of `out` with the colour of the block's bottom-left pixel in `from`.
// Blocks are aligned to the bottom-left corner, which in bottom-up memory is row 0, column 0.
void fillBlocks(Surface& out, const Surface& from, int size) {
  const int stride = out.stride();
  for (int by = 0; by < 480; by += size)
    for (int bx = 0; bx < 640; bx += size) {
      const uint8_t* c = from.bits.data() + static_cast<size_t>(by) * stride + bx * 3;
      const uint8_t colour[3] = {c[0], c[1], c[2]};
      for (int y = by; y < by + size; ++y) {
        uint8_t* p = out.bits.data() + static_cast<size_t>(y) * stride + bx * 3;
        for (int x = 0; x < size; ++x, p += 3) std::memcpy(p, colour, 3);
      }
    }
}

}  // namespace

void mosaic(Engine& e, bool in, int32_t d) {
  GraphicsState& g = e.graphics;
  static constexpr int kSizes[6] = {5, 10, 20, 40, 80, 160};  // each divides 640 and 480
  if (!in) g.scratchSurface.copyFrom(0, 0, 640, 480, g.frontSurface, 0, 0);
  const Surface& from = in ? g.composeSurface : g.scratchSurface;
  FramePacer pacer(e, d / 10);
  for (int i = 0; i < 6; ++i) {
    pacer.begin();
    fillBlocks(g.frontSurface, from, kSizes[in ? 5 - i : i]);
    enlargeTwin(e, g.frontSurface, kWholeScreen);  // blocks of the picture, text and all
    presentRegion(e, g.frontSurface, kWholeScreen);
    pacer.end();
  }
  if (in) return;
  rest(e, static_cast<uint32_t>(std::max(g.effectBlank, 0)));
  markDirty(e, 0, 0, 639, 479);
}

}  // namespace zorv::engine
