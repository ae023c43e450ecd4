// The program's one message queue. Shared by both backends: a backend only feeds it (real input, or
// the test tape) through its QueueDriver; ordering, timers and paint generation are the same for all.
//
// Order in which peek() finds messages, as in the window-message model the programs were written for:
// posted messages first (FIFO), then a Paint when the window was invalidated, then due Timer messages.
// Paint and Timer are generated on demand, so at most one of each (per timer id) is ever pending.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/message.h"

namespace zorv::platform {

class EventQueue;

// What a backend supplies to the queue.
class QueueDriver {
 public:
  virtual ~QueueDriver() = default;
  // Move pending system input (window events) into the queue. Called at the start of every peek.
  virtual void pump(EventQueue& q) = 0;
  // A peek found the queue empty: an idle point. The headless backend delivers the next tape event
  // when it is due, or else lets 1 ms of virtual time pass; the real backend does nothing.
  virtual void emptyPoll(EventQueue& q) = 0;
  // wait() found nothing: block until input may have arrived or timeoutMs passed.
  virtual void waitForInput(EventQueue& q, uint32_t timeoutMs) = 0;
  // post() was called, possibly from another thread: wake a blocked waitForInput.
  virtual void wake() {}
  // A message was taken out of the queue (the headless backend counts frames with it).
  virtual void taken(const Message&) {}
  // A signal asked the program to end (its name, "SIGTERM"); the queue posts Destroy after this.
  virtual void signalled(const char*) {}
  // Time moves only at idle points (the headless backend): a wait's empty poll already let its
  // millisecond pass, so there is nothing to sleep for.
  virtual bool virtualTime() const { return false; }
};

class EventQueue {
 public:
  using Handler = std::function<void(const Message&)>;

  EventQueue(Clock& clock, QueueDriver& driver) : clock_(clock), driver_(driver) {}

  // The window procedure that dispatch() calls.
  void setHandler(Handler h) { handler_ = std::move(h); }
  // Appends a message. Safe from any thread (the player's frame clock posts from its own).
  void post(const Message& m);
  // Takes (or with remove=false only looks at) the first waiting message whose kind is in `kinds`.
  // Returns false when none is waiting; when the queue held nothing at all this is an idle point.
  bool peek(Message& out, KindSet kinds = kAllKinds, bool remove = true);
  // Blocks until a message is waiting, then takes it (Quit included).
  Message wait();
  // Takes the first waiting message; when none waits, blocks until input arrives, a timer is due or
  // timeoutMs pass, and looks once more. False when nothing came. Waits that also watch a clock use
  // it so that a program waiting for its reader sleeps instead of polling.
  bool waitFor(Message& out, uint32_t timeoutMs);
  // Takes the first waiting message whose kind is in `kinds` at once, without an idle point: a signal
  // noted since the last look becomes its Destroy and the backend's pending input comes in, but no
  // tape event is delivered and no time passes. For work that does not wait for input (an effect's
  // frame, a busy script) and must still hear a request to end the program.
  bool takeNow(Message& out, KindSet kinds);
  // takeNow(), and when nothing of `kinds` waits the program idles once as at an empty queue (the
  // headless tape's next event may come in, or time pass) and looks again: for a pause that answers
  // only these kinds and leaves every other message waiting for later.
  bool idleFor(Message& out, KindSet kinds);
  // Takes and dispatches one message; false when none was waiting.
  bool pumpOne();
  void dispatch(const Message& m);
  // Drops every waiting message whose kind is in `kinds` (a pending Paint or Timer included).
  void removeAll(KindSet kinds);
  // True when a message of one of these kinds is waiting; nothing is removed.
  bool pending(KindSet kinds);
  // Asks for one Paint message.
  void invalidate();
  // A window timer: a Timer message with this id becomes due every periodMs (re-arming replaces it).
  void setTimer(int32_t id, uint32_t periodMs);
  void killTimer(int32_t id);
  // Milliseconds until the next timer is due (UINT32_MAX when none runs).
  uint32_t untilNextTimer();

  Clock& clock() { return clock_; }

 private:
  struct Timer {
    int32_t id;
    uint32_t period;
    uint32_t due;
  };
  bool takePosted(Message& out, KindSet kinds, bool remove);
  void lookForSignal();
  bool takeTimer(Message& out, bool remove);

  Clock& clock_;
  QueueDriver& driver_;
  Handler handler_;
  std::mutex lock_;  // guards posted_ only; everything else belongs to the program's thread
  std::deque<Message> posted_;
  bool paintPending_ = false;
  std::vector<Timer> timers_;
};

}  // namespace zorv::platform
