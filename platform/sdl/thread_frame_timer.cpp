/*
 * Runs a callback on a worker thread at a fixed period. The worker sleeps on a condition variable
 * until the next deadline or a stop, and calls the tick with the lock released so that the
 * destructor can set stop_ meanwhile. The destructor joins the worker, so no tick runs after it
 * returns, and the tick itself must not destroy the timer.
 */
#include "platform/sdl/thread_frame_timer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zorv::platform {

namespace {

constexpr int kMaxLateTicks = 8;  // more ticks behind than this and the schedule restarts

class ThreadFrameTimer final : public FrameTimer {
 public:
  ThreadFrameTimer(uint32_t periodMs, std::function<void()> tick)
      : period_(std::chrono::milliseconds(periodMs == 0 ? 1 : periodMs)), tick_(std::move(tick)) {
    // Started last, when the members that run() uses are all built.
    thread_ = std::thread([this] { run(); });
  }
  ~ThreadFrameTimer() override {
    {
      std::lock_guard<std::mutex> g(lock_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  void run() {
    using clock = std::chrono::steady_clock;
    auto next = clock::now() + period_;
    std::unique_lock<std::mutex> g(lock_);
    while (!stop_) {
      if (wake_.wait_until(g, next, [this] { return stop_; })) break;
      g.unlock();
      tick_();
      g.lock();
      next += period_;
      auto now = clock::now();
      // With a 16 ms period, up to 128 ms of lag is caught up by ticks without a wait; beyond that
      // the next one is due 16 ms from now.
      if (now - next > period_ * kMaxLateTicks) next = now + period_;
    }
  }

  std::chrono::steady_clock::duration period_;
  std::function<void()> tick_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<FrameTimer> startThreadFrameTimer(uint32_t periodMs, std::function<void()> tick) {
  return std::make_unique<ThreadFrameTimer>(periodMs, std::move(tick));
}

}  // namespace zorv::platform
