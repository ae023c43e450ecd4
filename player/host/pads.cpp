/*
 * Turns key messages into held flags, and the flags into pad records. key() only writes held_, so
 * a key reaches a pad at the next sample(). The control and game pads share the flags but keep
 * separate previous states, so each finds its own edges: the host skips the game pad while paused,
 * and a key pressed in the pause and still held is an edge in the next game sample.
 */
#include "player/host/pads.h"

#include "platform/message.h"

namespace zorv::player {

namespace {

enum Flag { kLeft, kRight, kUp, kDown, kZ, kX, kC, kV, kKeypad7, kKeypad9, kQ };

struct KeyBinding {
  int32_t key;
  Flag flag;
};

// The keypad digits need Num Lock; the arrow keys act as keypad 4, 6, 8 and 2 for keyboards
// without a keypad.
constexpr KeyBinding kBindings[] = {
    {platform::key::Numpad0 + 8, kUp},   {platform::key::Numpad0 + 2, kDown},
    {platform::key::Numpad0 + 4, kLeft}, {platform::key::Numpad0 + 6, kRight},
    {platform::key::Up, kUp},            {platform::key::Down, kDown},
    {platform::key::Left, kLeft},        {platform::key::Right, kRight},
    {'Z', kZ},                           {'X', kX},
    {'C', kC},                           {'V', kV},
    {platform::key::Numpad0 + 7, kKeypad7}, {platform::key::Numpad0 + 9, kKeypad9},
    {'Q', kQ},
};

// Indexed by the sum built in directionCode(). Right with Up is 8 + 1 = 9, which gives 5; Left,
// Right and Up make 13, where the opposites cancel and 4 is left.
constexpr int8_t kDirections[16] = {-1, 4, 0, -1, 2, 3, 1, 2, 6, 5, 7, 6, -1, 4, 0, -1};

int32_t rose(int32_t now, int32_t before) { return now != 0 && before == 0 ? 1 : 0; }

}  // namespace

int32_t directionCode(bool left, bool right, bool up, bool down) {
  return kDirections[(right ? 8 : 0) + (left ? 4 : 0) + (down ? 2 : 0) + (up ? 1 : 0)];
}

bool Pads::key(int32_t keyCode, bool down) {
  for (const KeyBinding& b : kBindings)
    if (b.key == keyCode) {
      held_[b.flag] = down ? 1 : 0;
      return true;
    }
  return false;
}

// A key still held here counts as newly pressed in the next sample, which compares it with zero.
void Pads::reset() { control_ = controlEdges_ = game_ = gameEdges_ = Pad{}; }

void Pads::sample(Pad& pad, Pad& edges) {
  Pad now;
  now.left = held_[kLeft], now.right = held_[kRight], now.up = held_[kUp], now.down = held_[kDown];
  now.direction = directionCode(now.left, now.right, now.up, now.down);
  now.z = held_[kZ], now.x = held_[kX], now.c = held_[kC], now.v = held_[kV];
  now.keypad7 = held_[kKeypad7], now.keypad9 = held_[kKeypad9], now.q = held_[kQ];
  // Right wins over Left and Down over Up.
  now.axisX = now.right ? 127 : now.left ? -127 : 0;
  now.axisY = now.down ? 127 : now.up ? -127 : 0;

  edges = Pad{};
  edges.left = rose(now.left, pad.left), edges.right = rose(now.right, pad.right);
  edges.up = rose(now.up, pad.up), edges.down = rose(now.down, pad.down);
  // Going from Right (6) to Right with Up gives 5; letting go of everything gives -1, the same as
  // no change.
  edges.direction = now.direction != pad.direction ? now.direction : -1;
  edges.z = rose(now.z, pad.z), edges.x = rose(now.x, pad.x), edges.c = rose(now.c, pad.c), edges.v = rose(now.v, pad.v);
  edges.keypad7 = rose(now.keypad7, pad.keypad7), edges.keypad9 = rose(now.keypad9, pad.keypad9);
  edges.q = rose(now.q, pad.q);
  // Stored last, since the edges above compare with the previous sample.
  pad = now;
}

}  // namespace zorv::player
