// The frame size of this build and what follows from it. The player is compiled twice from the same
// sources, with ZORV_FRAME_WIDTH and ZORV_FRAME_HEIGHT set to 320x240 (player320) or 640x480
// (player640); game logic always works in the 640x480 logical space.
#pragma once

#if !defined(ZORV_FRAME_WIDTH) || !defined(ZORV_FRAME_HEIGHT)
#error "ZORV_FRAME_WIDTH and ZORV_FRAME_HEIGHT must be defined by the build"
#endif

namespace zorv::player {

constexpr int kFrameWidth = ZORV_FRAME_WIDTH;
constexpr int kFrameHeight = ZORV_FRAME_HEIGHT;
static_assert((kFrameWidth == 320 && kFrameHeight == 240) || (kFrameWidth == 640 && kFrameHeight == 480),
              "the player is built at 320x240 or 640x480");

constexpr int kLogicalWidth = 640;
constexpr int kLogicalHeight = 480;
// The half-size build divides logical coordinates by this.
constexpr int kLogicalPerPixel = kLogicalWidth / kFrameWidth;
// Right and bottom limits of drawing: the last column and row are never drawn.
constexpr int kLimitX = kFrameWidth - 1;
constexpr int kLimitY = kFrameHeight - 1;
// Length of a frame row in pixels, used by every blitter.
constexpr int kRowPixels = kFrameWidth;

}  // namespace zorv::player
