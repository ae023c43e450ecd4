// The frame clock's arithmetic, driven period by period as the timer would.
#include <gtest/gtest.h>

#include <vector>

#include "player/host/frame_clock.h"

namespace zorv::player {
namespace {

// Runs the timer every 4 ms up to `untilMs`; a posted frame is handled `frameMs(n)` ms after it was
// posted (0: before the next period). Returns the times at which frames were posted.
template <class FrameMs>
std::vector<int> simulate(int untilMs, FrameMs frameMs, int* maxOutstanding = nullptr) {
  FrameClock clock;
  std::vector<int> posted;
  int doneAt = -1;
  int outstanding = 0;
  for (int t = 4; t <= untilMs; t += 4) {
    if (doneAt >= 0 && t >= doneAt) {
      clock.frameDone();
      --outstanding;
      doneAt = -1;
    }
    clock.period([&] {
      posted.push_back(t);
      ++outstanding;
      if (maxOutstanding) *maxOutstanding = std::max(*maxOutstanding, outstanding);
      doneAt = t + frameMs(static_cast<int>(posted.size()));
      return true;
    });
    if (doneAt == t) {
      clock.frameDone();
      --outstanding;
      doneAt = -1;
    }
  }
  return posted;
}

TEST(FrameClock, OneFrameEvery33_32Milliseconds) {
  int maxOutstanding = 0;
  auto posted = simulate(3332, [](int) { return 0; }, &maxOutstanding);
  EXPECT_EQ(posted.size(), 100u);
  EXPECT_EQ(posted.front(), 36);  // the ninth period brings the first frame's credit
  EXPECT_EQ(posted.back(), 3332);
  for (size_t i = 1; i < posted.size(); ++i) {
    int gap = posted[i] - posted[i - 1];
    EXPECT_TRUE(gap == 32 || gap == 36) << gap;
  }
  EXPECT_EQ(maxOutstanding, 1);
}

TEST(FrameClock, ASlowFrameIsFollowedByAtMostTwoCatchUpFrames) {
  int maxOutstanding = 0;
  auto posted = simulate(600, [](int n) { return n == 1 ? 200 : 0; }, &maxOutstanding);
  ASSERT_GE(posted.size(), 4u);
  EXPECT_EQ(posted[0], 36);
  EXPECT_EQ(posted[1], 236);  // as soon as the slow frame is done: credit was held at two frames
  EXPECT_EQ(posted[2], 240);  // the second catch-up frame
  EXPECT_EQ(posted[3], 268);  // then the normal pace again
  EXPECT_EQ(maxOutstanding, 1);
}

TEST(FrameClock, CreditIsHeldWhileAFrameIsOutstanding) {
  FrameClock clock;
  int posts = 0;
  for (int i = 0; i < 100; ++i) clock.period([&] { return ++posts, true; });
  EXPECT_EQ(posts, 1);
  EXPECT_TRUE(clock.pending());
  EXPECT_EQ(clock.credit(), FrameClock::kMaxCredit);
}

TEST(FrameClock, AFailedPostSpendsNoCredit) {
  FrameClock clock;
  for (int i = 0; i < 9; ++i) clock.period([] { return false; });
  EXPECT_FALSE(clock.pending());
  EXPECT_EQ(clock.credit(), 3600);
  clock.period([] { return true; });
  EXPECT_TRUE(clock.pending());
  EXPECT_EQ(clock.credit(), 4000 - FrameClock::kFrameCredit);
}

}  // namespace
}  // namespace zorv::player
