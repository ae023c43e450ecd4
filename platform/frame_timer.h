#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace zorv::platform {

// A periodic callback on its own thread, like a multimedia timer: the player's frame clock. The real
// backend runs a thread that calls `tick` every periodMs; the headless backend calls it on the
// program's thread each time periodMs of virtual time have passed. `tick` may only add time credit and
// post messages.
class FrameTimer {
 public:
  virtual ~FrameTimer() = default;  // stops the timer; no tick runs after destruction returns
};

}  // namespace zorv::platform
