// The frame clock: a 4 ms periodic timer adds time credit and posts one frame message whenever a
// frame's worth (two ticks of 16.66 ms) has built up and no frame message is outstanding. Credit is
// counted in 1/100 ms. While a frame is outstanding the credit is held at two frames, so a slow
// frame is followed by at most two quick catch-up frames.
//
// The timer side runs on the timer's thread; frameDone() on the window's. The two share only the
// credit and the pending flag.
#pragma once

#include <atomic>
#include <cstdint>

namespace zorv::player {

class FrameClock {
 public:
  static constexpr uint32_t kPeriodMs = 4;
  static constexpr int32_t kCreditPerPeriod = 400;
  static constexpr int32_t kTicksPerFrame = 2;
  static constexpr int32_t kFrameCredit = 1666 * kTicksPerFrame;
  static constexpr int32_t kMaxCredit = 3332 * kTicksPerFrame;

  void reset() {
    credit_.store(0);
    pending_.store(false);
  }

  // One timer period passed. `post` posts the frame message and says whether it could.
  template <class Post>
  void period(Post&& post) {
    int32_t credit = credit_.load() + kCreditPerPeriod;
    if (credit >= kFrameCredit) {
      if (!pending_.load()) {
        if (post()) {
          pending_.store(true);
          credit -= kFrameCredit;
        }
      } else if (credit > kMaxCredit) {
        credit = kMaxCredit;
      }
    }
    credit_.store(credit);
  }

  // The frame message has been handled.
  void frameDone() { pending_.store(false); }

  int32_t credit() const { return credit_.load(); }
  bool pending() const { return pending_.load(); }

 private:
  // Only the timer thread writes the credit; the pending flag is set there and cleared by the
  // window thread after the frame, which is all the synchronisation the clock needs.
  std::atomic<int32_t> credit_{0};
  std::atomic<bool> pending_{false};
};

}  // namespace zorv::player
