// The frame buffer: one 32-bit picture (0x00RRGGBB, rows top to bottom) of the build's frame size,
// drawn each frame and copied to the window. player320 shows it at zoom 2 (filling the client) or
// zoom 1 (centred), chosen by the last character typed; player640 shows it 1:1 in two bands.
#pragma once

#include <array>
#include <cstdint>

#include "player/host/frame_size.h"
#include "platform/window.h"

namespace zorv::player {

class FrameBuffer {
 public:
  static constexpr uint32_t kStartColour = 0x808080;

  // Cleared to grey, zoom 2 at the client origin.
  FrameBuffer() { clear(kStartColour); }

  void clear(uint32_t colour) { pixels_.fill(colour); }
  uint32_t* pixels() { return pixels_.data(); }
  const uint32_t* pixels() const { return pixels_.data(); }
  uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * kFrameWidth; }

  // Copies the picture into the window. `lastChar` is the last character typed (player320's zoom
  // keys "e" and "w"; any other leaves the zoom as it is).
  void present(platform::Window& window, int32_t lastChar);

  int zoom() const { return zoom_; }

 private:
  std::array<uint32_t, static_cast<size_t>(kFrameWidth) * kFrameHeight> pixels_;
  int zoom_ = 2;
  int originX_ = 0, originY_ = 0;
};

}  // namespace zorv::player
