// Transition effects: how a composed picture reaches the window. runEffect moves the window from
// frontSurface (the old picture) to composeSurface (the new one) over a region with one of 18 kinds,
// frame by frame on the platform clock, and leaves frontSurface equal to the new picture. Every frame
// is a present of the rectangle it changed, so the window at a given time shows exactly that frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/bounds.h"
#include "engine/graphics/surface.h"

namespace zorv::engine {

struct Engine;

// The longest effect a slot (`effect`, `windoweffect`, and so a saved game's window effect) may hold:
// no transition lasts a minute, and one that did would hold the reader up for all of it. A negative
// duration is an effect at once, as it always was.
namespace bound {
inline constexpr Bound kEffectDuration{"duration", INT32_MIN, 60000};
}

// Kind -1 (an undefined slot) and kinds outside 0..18 are script errors; kind 0 returns at once and
// keeps DirtyRect; every other kind empties it.
void runEffect(Engine& e, int32_t kind, int32_t duration, std::string_view mask, const InclusiveRect& region);

// What the effect operands of a picture command ask for, once read: with a duration given (a ","
// after the number) the number is a kind; without, it names a slot, and 0 shows nothing yet.
// Numbers outside 0..49 without a "," never reach the slot table (a script error).
struct EffectRequest {
  int32_t number = 0;
  bool direct = false;  // a "," followed the number
  int32_t duration = 0;
  std::string mask;
};
void showEffect(Engine& e, const EffectRequest& request);

// Shakes the window's picture horizontally or vertically; frontSurface is not changed.
void quake(Engine& e, bool vertical, int32_t amplitude, int32_t duration);

// Presents the region of a 640 x 480 Surface at the same place in the window.
void presentRegion(Engine& e, const Surface& s, const InclusiveRect& region);

}  // namespace zorv::engine
