// The render pass: executes a complete display list into the frame buffer. Scaled parts go through
// a per-command table of source columns, rotated parts through a per-cell table of source offsets
// along a destination row, so the inner loops are a lookup, a palette lookup and a store.
#pragma once

#include <array>
#include <cstdint>

#include "player/graphics/display_list.h"
#include "player/host/frame_size.h"

namespace zorv::player {

class Renderer {
 public:
  // Clears the frame to `clearColour`, then runs the list from its head.
  void render(const DrawCommand* head, uint32_t clearColour, uint32_t* frame);

  // The clip as set from a logical rectangle: halved in the half-size build, each value held
  // within 1 to the right or bottom limit, so row 0, column 0 and the last row and column are
  // never drawn.
  void setClip(float x1, float y1, float x2, float y2);
  void drawScaled(const DrawCommand& c, uint32_t* frame);
  void buildSpans(const DrawCommand& c);
  void extendSpans(int n);
  void drawRotated(const DrawCommand& c, uint32_t* frame);

  struct Clip {
    int32_t left = 1, top = 1, right = kLimitX, bottom = kLimitY;
    float fl = 1, ft = 1, fr = kLimitX, fb = kLimitY;
  };
  const Clip& clip() const { return clip_; }

 private:
  struct Sample {
    float x = 0, a = 0, b = 0;
  };
  Clip clip_;
  std::array<int32_t, kFrameWidth> columns_{};
  std::array<int64_t, kFrameWidth> spans_{};
  std::array<int64_t, kFrameWidth> spanLow_{}, spanHigh_{};
  int spansBuilt_ = 0;
  float spanA_ = 0.001f, spanB_ = 0.001f, spanDa_ = 0, spanDb_ = 0;
  int32_t spanRowLength_ = 0;
  std::array<std::array<Sample, 2>, kFrameHeight> rows_{};
};

}  // namespace zorv::player
