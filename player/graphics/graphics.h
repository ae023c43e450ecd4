// The display-object layer as the host and the machine see it: CG banks, display lists, display
// objects, views, screen fades and the text state.
//
// For now a stand-in: it keeps the bookkeeping the host relies on (a list completes in every tick
// that is not paused; a frame with a completed list is cleared to the clear colour, black) and
// accepts every instruction without effect.
#pragma once

#include "player/vm/display_port.h"

namespace zorv::player {

class FrameBuffer;  // the picture each frame is drawn into, which the host presents
class Machine;

class Graphics : public NullDisplay {
 public:
  // The machine the layer reports sequence errors to and reads text programs through.
  void attach(Machine& machine) { machine_ = &machine; }

  // Program start: display lists, the CG index, the cell fonts.
  void startup();
  // The restart of the host: display lists, CG banks unloaded, text state.
  void restartReset();

  // Per tick.
  void setDrawTick(bool on) { drawTick_ = on; }
  void beginList();
  void endList();
  // Per frame: the newest completed list into the frame buffer.
  void render(FrameBuffer& frame);

 private:
  [[maybe_unused]] Machine* machine_ = nullptr;
  [[maybe_unused]] bool drawTick_ = false;
  bool listComplete_ = false;
  uint32_t clearColour_ = 0x000000;
};

}  // namespace zorv::player
