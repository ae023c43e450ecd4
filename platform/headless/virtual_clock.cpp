#include "platform/headless/virtual_clock.h"

#include <algorithm>

namespace zorv::platform {

void VirtualClock::advance(uint64_t ms) {
  uint64_t target = elapsed_ + ms;
  for (;;) {
    std::shared_ptr<Periodic> next;
    for (const auto& p : periodic_)
      if (p->due <= target && (!next || p->due < next->due)) next = p;  // ids ascend: ties go to the first
    if (!next) break;
    // A callback that itself let time pass may have moved the clock beyond this moment already.
    moveTo(next->due);
    next->due += next->period;
    next->fn();
  }
  moveTo(target);
  if (hook_) hook_();
}

void VirtualClock::moveTo(uint64_t t) {
  if (t <= elapsed_) return;
  if (observer_) observer_(elapsed_, t);
  elapsed_ = t;
}

VirtualClock::Id VirtualClock::every(uint32_t periodMs, std::function<void()> fn) {
  uint64_t period = std::max<uint32_t>(periodMs, 1);
  periodic_.push_back(std::make_shared<Periodic>(Periodic{nextId_, period, elapsed_ + period, std::move(fn)}));
  return nextId_++;
}

void VirtualClock::cancel(Id id) {
  std::erase_if(periodic_, [&](const auto& p) { return p->id == id; });
}

}  // namespace zorv::platform
