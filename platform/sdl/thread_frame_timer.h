// The real frame clock: its own thread calling `tick` every periodMs on a steady schedule. A tick that
// comes late does not move the schedule; after a long stall (the machine suspended, a debugger) the
// schedule restarts from now instead of firing a burst of ticks, since the caller's credit is capped
// anyway.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/frame_timer.h"

namespace zorv::platform {

std::unique_ptr<FrameTimer> startThreadFrameTimer(uint32_t periodMs, std::function<void()> tick);

}  // namespace zorv::platform
