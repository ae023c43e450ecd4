#include "platform/shutdown_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace zorv::platform {

namespace {

// Signals belong to the process, so what the handler notes does too: these two words are the whole
// state, written only by the handler and read by the program's thread.
std::atomic<int> noted{0};     // the signal waiting to be taken, 0 for none
std::atomic<int> received{0};  // how many came in all

static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int sig) {
  if (received.fetch_add(1) > 0) _exit(128 + sig);
  noted.store(sig);
}

}  // namespace

void installShutdownSignals() {
  struct sigaction action{};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and waits go on; the queue sees the note at its next look.
  action.sa_flags = SA_RESTART;
  for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

const char* takeShutdownSignal() {
  if (noted.load(std::memory_order_relaxed) == 0) return nullptr;
  switch (noted.exchange(0)) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return nullptr;
  }
}

}  // namespace zorv::platform
