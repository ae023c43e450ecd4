#include "player/graphics/graphics.h"

#include "player/host/frame_buffer.h"

namespace zorv::player {

void Graphics::startup() { listComplete_ = false; }

void Graphics::restartReset() { listComplete_ = false; }

void Graphics::beginList() {}

void Graphics::endList() { listComplete_ = true; }

void Graphics::render(FrameBuffer& frame) {
  // Without a completed list (paused) the frame keeps its picture.
  if (!listComplete_) return;
  listComplete_ = false;
  frame.clear(clearColour_);
}

}  // namespace zorv::player
