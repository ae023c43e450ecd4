// The keyboard as two pads. Key messages set eleven held flags; the control pad (pause and restart)
// and the game pad (global registers 4 to 27) are each sampled from those flags once per tick, with
// an edge record of what went down in that tick.
#pragma once

#include <array>
#include <cstdint>

#include "player/vm/host_link.h"

namespace zorv::player {

// The direction code of Right*8 + Left*4 + Down*2 + Up: 0 down, 1 down-left, 2 left, 3 up-left,
// 4 up, 5 up-right, 6 right, 7 down-right, -1 none (opposite keys cancel).
int32_t directionCode(bool left, bool right, bool up, bool down);

class Pads {
 public:
  // A key went down or up; keys without a pad field are ignored. False for those.
  bool key(int32_t keyCode, bool down);
  // Both pads and their edges back to zero (the held flags stay as the keys are).
  void reset();
  void sampleControl() { sample(control_, controlEdges_); }
  void sampleGame() { sample(game_, gameEdges_); }

  const Pad& control() const { return control_; }
  const Pad& controlEdges() const { return controlEdges_; }
  const Pad& game() const { return game_; }
  const Pad& gameEdges() const { return gameEdges_; }

 private:
  void sample(Pad& pad, Pad& edges);

  // Left, Right, Up, Down, Z, X, C, V, keypad 7, keypad 9, Q.
  std::array<int32_t, 11> held_{};
  Pad control_, controlEdges_, game_, gameEdges_;
};

}  // namespace zorv::player
