#pragma once

#include <cstdint>

namespace zorv::platform {

// Milliseconds. The real clock follows the system's monotonic time; the headless clock is virtual and
// moves only when the program sleeps or polls an empty queue.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the platform started; wraps like a 32-bit tick count.
  virtual uint32_t now() = 0;
  // Sleeps ms milliseconds; 0 yields the processor once.
  virtual void sleep(uint32_t ms) = 0;
};

}  // namespace zorv::platform
