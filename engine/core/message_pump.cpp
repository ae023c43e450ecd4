#include "engine/core/message_pump.h"

namespace zorv::engine {

namespace {

// Takes and dispatches a waiting close box or Destroy. Once a pause has run a slice it idles like a
// wait (where a headless run's tape comes in), whatever else waits for the work's own pumping;
// before that only what already waits is taken, so a short pause costs no more than the sleep.
void answerEnding(Engine& e, bool idle) {
  if (e.shuttingDown) return;
  platform::EventQueue& queue = e.platform.queue();
  platform::Message m;
  if (idle ? queue.idleFor(m, kEndingKinds) : queue.takeNow(m, kEndingKinds)) queue.dispatch(m);
}

}  // namespace

void rest(Engine& e, uint32_t ms) {
  platform::Clock& clock = e.platform.clock();
  answerEnding(e, false);
  if (e.reader.warping) return;
  const uint32_t start = clock.now();
  for (uint32_t spent = 0;;) {
    clock.sleep(std::min(ms - spent, kWaitSliceMs));
    if (clock.now() - start >= ms) return;
    answerEnding(e, true);
    spent = clock.now() - start;
    if (spent >= ms) return;
  }
}

}  // namespace zorv::engine
