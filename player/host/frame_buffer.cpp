/*
 * Copies the picture to the window, at a zoom chosen by key in the 320-wide build and in two
 * halves otherwise.
 */
#include "player/host/frame_buffer.h"

namespace zorv::player {

void FrameBuffer::present(platform::Window& window, int32_t lastChar) {
  if constexpr (kFrameWidth == 320) {
    if (lastChar == 'e') {
      // Zoom and origin are members, so the choice holds for later calls until the other key
      // arrives.
      zoom_ = 1;
      originX_ = (platform::kClientWidth - kFrameWidth) / 2;
      originY_ = (platform::kClientHeight - kFrameHeight) / 2;
    } else if (lastChar == 'w') {
      zoom_ = 2;
      originX_ = originY_ = 0;
    }
    // At zoom 1 the rest of the client keeps what it showed.
    window.presentTopDown32(pixels(), kFrameWidth, kFrameHeight, {0, 0, kFrameWidth, kFrameHeight}, originX_,
                            originY_, zoom_);
  } else {
    (void)lastChar;
    constexpr int kBand = kFrameHeight / 2;
    window.presentTopDown32(pixels(), kFrameWidth, kFrameHeight, {0, 0, kFrameWidth, kBand}, 0, 0, 1);
    // At height 480 this copies rows 240 to 479 to the same height in the window.
    window.presentTopDown32(pixels(), kFrameWidth, kFrameHeight, {0, kBand, kFrameWidth, kBand}, 0, kBand, 1);
  }
}

}  // namespace zorv::player
