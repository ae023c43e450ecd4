#include "player/host/frame_buffer.h"

#include <vector>

namespace zorv::player {

void FrameBuffer::present(platform::Window& window, int32_t lastChar) {
  if constexpr (kFrameWidth == 320) {
    if (lastChar == 'e') {
      if (zoom_ != 1) {
        // The enlarged picture must not stay around the centred frame: the whole client goes black
        // first (a black frame at zoom 2 covers it).
        static const std::vector<uint32_t> black(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0);
        window.presentTopDown32(black.data(), kFrameWidth, kFrameHeight, {0, 0, kFrameWidth, kFrameHeight}, 0, 0, 2);
      }
      zoom_ = 1;
      originX_ = (platform::kClientWidth - kFrameWidth) / 2;
      originY_ = (platform::kClientHeight - kFrameHeight) / 2;
    } else if (lastChar == 'w') {
      zoom_ = 2;
      originX_ = originY_ = 0;
    }
    // At zoom 1 the rest of the client stays black.
    window.presentTopDown32(pixels(), kFrameWidth, kFrameHeight, {0, 0, kFrameWidth, kFrameHeight}, originX_,
                            originY_, zoom_);
  } else {
    (void)lastChar;
    constexpr int kBand = kFrameHeight / 2;
    window.presentTopDown32(pixels(), kFrameWidth, kFrameHeight, {0, 0, kFrameWidth, kBand}, 0, 0, 1);
    window.presentTopDown32(pixels(), kFrameWidth, kFrameHeight, {0, kBand, kFrameWidth, kBand}, 0, kBand, 1);
  }
}

}  // namespace zorv::player
