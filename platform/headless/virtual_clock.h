// The headless backend's time: milliseconds that pass only when the program sleeps or polls an empty
// queue, so a run does the same thing every time and a long wait costs nothing. What a real machine
// does on other threads as time passes (the frame timer's ticks, the sound device's pulls) runs here
// as periodic callbacks on the program's thread, each at the virtual moment it falls due.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/clock.h"

namespace zorv::platform {

class VirtualClock : public Clock {
 public:
  using Id = uint64_t;

  explicit VirtualClock(uint32_t startMs = 0) : start_(startMs) {}

  // Wraps like a 32-bit tick count; startMs lets tests cross the wrap.
  uint32_t now() override { return start_ + static_cast<uint32_t>(elapsed_); }
  void sleep(uint32_t ms) override { advance(ms); }

  // Milliseconds since the clock started; never wraps.
  uint64_t elapsed() const { return elapsed_; }

  // Lets ms pass. Every periodic callback due on the way runs with the clock set to its moment, in
  // the order they fall due (the earlier registered first at the same moment); afterwards the
  // advance hook runs once.
  void advance(uint64_t ms);

  // Calls fn every periodMs (0 counts as 1), first periodMs from now. fn may cancel itself or others.
  Id every(uint32_t periodMs, std::function<void()> fn);
  void cancel(Id id);
  void setAdvanceHook(std::function<void()> hook) { hook_ = std::move(hook); }
  // Called each time the clock is about to move on, with elapsed() before and after the step, while
  // everything still stands as it was at `from`. An advance that passes periodic callbacks moves in
  // steps (to each callback's moment, then to its end), and the observer sees every step.
  void setMoveObserver(std::function<void(uint64_t from, uint64_t to)> observer) { observer_ = std::move(observer); }

 private:
  struct Periodic {
    Id id;
    uint64_t period;
    uint64_t due;
    std::function<void()> fn;
  };

  void moveTo(uint64_t t);

  uint32_t start_;
  uint64_t elapsed_ = 0;
  Id nextId_ = 1;
  // Shared so that a callback running while it is cancelled stays alive until it returns.
  std::vector<std::shared_ptr<Periodic>> periodic_;
  std::function<void()> hook_;
  std::function<void(uint64_t, uint64_t)> observer_;
};

}  // namespace zorv::platform
