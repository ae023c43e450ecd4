// A game pad as the programs' input. Each button stands for a key (or the wheel) that the programs
// already take, so that every screen that answers the keyboard answers the pad too: the waits, the
// choices, the menu strip, the message boxes and the lookback. Both backends use this one table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zorv::platform {

enum class PadButton : uint8_t { A, B, X, Y, LB, RB, Start, Back, Up, Down, Left, Right, Count };

struct PadAction {
  enum class Kind : uint8_t { Key, Wheel };
  Kind kind = Kind::Key;
  int32_t code = 0;  // the virtual key, or the wheel's notches
};

// The button's tape name ("a", "lb", "start", ...) and back.
std::string_view padButtonName(PadButton b);
std::optional<PadButton> padButtonNamed(std::string_view name);
// What the button stands for.
PadAction padAction(PadButton b);

// The left stick as the arrow keys: a direction goes down when the stick passes half way towards it
// and up when the stick comes back inside a third, so that a resting stick's jitter presses nothing.
class StickArrows {
 public:
  // The arrow keys that go down (true) or up (false) for the stick at x, y (-1 left/up .. 1).
  std::vector<std::pair<int32_t, bool>> move(double x, double y);

 private:
  int horizontal_ = 0, vertical_ = 0;  // -1, 0, +1: the arrow held
};

// The right stick as the pointer's speed: deflected fully it crosses the picture's width in about a
// second; a stick inside its dead zone does not move the pointer.
class StickPointer {
 public:
  void move(double x, double y);
  bool moving() const { return x_ != 0 || y_ != 0; }
  // The pointer moved by `ms` milliseconds of the stick as it stands, clamped to the picture.
  void step(uint32_t ms, int32_t& px, int32_t& py);

 private:
  double x_ = 0, y_ = 0, restX_ = 0, restY_ = 0;
};

}  // namespace zorv::platform
