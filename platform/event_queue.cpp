/*
 * Hands out messages from three sources: a locked FIFO, a paint flag and a timer list, the last
 * two becoming messages only when looked for. The waiting calls are loops or single retries around
 * peek, which first turns a noted signal into a Destroy and lets the driver pump. takeNow and
 * idleFor search the FIFO alone. The lock is never held across a driver call, so a driver can post
 * from inside one.
 */
#include "platform/event_queue.h"

#include <algorithm>
#include <climits>

#include "platform/shutdown_signals.h"

namespace zorv::platform {

namespace {
bool in(KindSet kinds, MsgKind k) { return (kinds & kindBit(k)) != 0; }
// Timer arithmetic on a wrapping 32-bit clock.
bool reached(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }
}  // namespace

void EventQueue::post(const Message& m) {
  {
    std::lock_guard<std::mutex> g(lock_);
    posted_.push_back(m);
  }
  driver_.wake();
}

bool EventQueue::takePosted(Message& out, KindSet kinds, bool remove) {
  std::lock_guard<std::mutex> g(lock_);
  auto it = std::find_if(posted_.begin(), posted_.end(), [&](const Message& m) { return in(kinds, m.kind); });
  if (it == posted_.end()) return false;
  out = *it;
  if (remove) posted_.erase(it);
  return true;
}

bool EventQueue::takeTimer(Message& out, bool remove) {
  uint32_t now = clock_.now();
  for (Timer& t : timers_) {
    if (!reached(now, t.due)) continue;
    out = Message{MsgKind::Timer, t.id, 0};
    // Counts from now, not from the old due time, so missed periods collapse into one message:
    // period 100, due at 1000 and taken at 1350 gives 1450 next, not 1100.
    if (remove) t.due = now + t.period;
    return true;
  }
  return false;
}

void EventQueue::lookForSignal() {
  if (const char* name = takeShutdownSignal()) {
    driver_.signalled(name);
    post({MsgKind::Destroy, 0, 0});
  }
}

bool EventQueue::peek(Message& out, KindSet kinds, bool remove) {
  lookForSignal();
  driver_.pump(*this);
  // The second round exists only to look again after the empty poll. If messages of other kinds
  // are waiting, the first round already returns false and no idle point occurs.
  for (int round = 0; round < 2; ++round) {
    if (takePosted(out, kinds, remove)) break;
    if (in(kinds, MsgKind::Paint) && paintPending_) {
      out = Message{MsgKind::Paint, 0, 0};
      if (remove) paintPending_ = false;
      break;
    }
    if (in(kinds, MsgKind::Timer) && takeTimer(out, remove)) break;
    // Nothing for this filter. Only a queue without posted messages is an idle point (a pending paint
    // does not count: real input would still arrive); after one the backend may have delivered input,
    // so look once more.
    bool empty;
    {
      std::lock_guard<std::mutex> g(lock_);
      empty = posted_.empty();
    }
    if (round == 1 || !empty) return false;
    driver_.emptyPoll(*this);
    if (round == 0) driver_.pump(*this);
  }
  if (remove) driver_.taken(out);
  return true;
}

Message EventQueue::wait() {
  Message m;
  while (!peek(m)) driver_.waitForInput(*this, std::min<uint32_t>(untilNextTimer(), 50));
  return m;
}

bool EventQueue::waitFor(Message& out, uint32_t timeoutMs) {
  if (peek(out)) return true;
  if (timeoutMs == 0 || driver_.virtualTime()) return false;
  // Waits once only, so an early wake-up can give false before timeoutMs has passed; a caller that
  // needs the full time must watch the clock itself.
  driver_.waitForInput(*this, std::min(timeoutMs, untilNextTimer()));
  return peek(out);
}

bool EventQueue::takeNow(Message& out, KindSet kinds) {
  lookForSignal();
  driver_.pump(*this);
  if (!takePosted(out, kinds, true)) return false;
  driver_.taken(out);
  return true;
}

bool EventQueue::idleFor(Message& out, KindSet kinds) {
  if (takeNow(out, kinds)) return true;
  driver_.emptyPoll(*this);
  return takeNow(out, kinds);
}

bool EventQueue::pumpOne() {
  Message m;
  if (!peek(m)) return false;
  dispatch(m);
  return true;
}

void EventQueue::dispatch(const Message& m) {
  if (handler_) handler_(m);
}

void EventQueue::removeAll(KindSet kinds) {
  // Pumping first brings in input the backend still holds, so that it is dropped too.
  driver_.pump(*this);
  {
    std::lock_guard<std::mutex> g(lock_);
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(), [&](const Message& m) { return in(kinds, m.kind); }),
                  posted_.end());
  }
  if (in(kinds, MsgKind::Paint)) paintPending_ = false;
  if (in(kinds, MsgKind::Timer)) {
    uint32_t now = clock_.now();
    // Due timers are re-armed rather than removed; those not yet due keep their time.
    for (Timer& t : timers_)
      if (reached(now, t.due)) t.due = now + t.period;
  }
}

bool EventQueue::pending(KindSet kinds) {
  Message m;
  // Goes through peek, so asking can itself be an idle point when nothing is posted.
  return peek(m, kinds, false);
}

void EventQueue::invalidate() { paintPending_ = true; }

void EventQueue::setTimer(int32_t id, uint32_t periodMs) {
  killTimer(id);
  timers_.push_back(Timer{id, periodMs, clock_.now() + periodMs});
}

void EventQueue::killTimer(int32_t id) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.id == id; }),
                timers_.end());
}

uint32_t EventQueue::untilNextTimer() {
  uint32_t now = clock_.now();
  uint32_t best = UINT32_MAX;
  // An overdue timer must count as 0: due 5 ms ago, the unsigned difference would be 4294967291.
  for (const Timer& t : timers_) best = std::min(best, reached(now, t.due) ? 0u : t.due - now);
  return best;
}

}  // namespace zorv::platform
