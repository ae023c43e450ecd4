// Virtual time: what moves it, what runs while it moves, and the frame clock built on it.
#include "platform/headless/virtual_clock.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace zorv::platform {
namespace {

TEST(VirtualClock, PeriodicCallbacksRunAtTheirMomentsInOrder) {
  VirtualClock clock(1000);
  std::vector<std::pair<char, uint32_t>> runs;
  clock.every(4, [&] { runs.push_back({'a', clock.now()}); });
  VirtualClock::Id b = clock.every(10, [&] { runs.push_back({'b', clock.now()}); });
  clock.advance(19);
  clock.advance(1);  // 20: both fall due; the one registered first runs first
  clock.cancel(b);
  clock.advance(5);
  EXPECT_EQ(runs, (std::vector<std::pair<char, uint32_t>>{{'a', 1004}, {'a', 1008}, {'b', 1010}, {'a', 1012},
                                                          {'a', 1016}, {'a', 1020}, {'b', 1020}, {'a', 1024}}));
  EXPECT_EQ(clock.now(), 1025u);
  EXPECT_EQ(clock.elapsed(), 25u);
}

TEST(VirtualClock, ACallbackMayCancelItselfAndTheHookRunsAfterEachAdvance) {
  VirtualClock clock;
  int runs = 0, hooks = 0;
  VirtualClock::Id id = 0;
  id = clock.every(0, [&] {  // a period of 0 counts as 1 ms instead of spinning
    if (++runs == 3) clock.cancel(id);
  });
  clock.setAdvanceHook([&] { ++hooks; });
  clock.advance(10);
  clock.sleep(0);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(hooks, 2);
  EXPECT_EQ(clock.elapsed(), 10u);
}

// Steps go to each periodic moment and then to the end, also when a callback lets time pass itself.
TEST(VirtualClock, TheMoveObserverSeesEveryStepBeforeItIsTaken) {
  VirtualClock clock(1000);
  std::vector<std::pair<uint64_t, uint64_t>> steps;
  clock.setMoveObserver([&](uint64_t from, uint64_t to) {
    EXPECT_EQ(clock.elapsed(), from);
    steps.push_back({from, to});
  });
  clock.every(4, [&] {
    if (clock.elapsed() == 4) clock.sleep(2);
  });
  clock.advance(10);
  clock.sleep(0);  // no step at all
  EXPECT_EQ(steps, (std::vector<std::pair<uint64_t, uint64_t>>{{0, 4}, {4, 6}, {6, 8}, {8, 10}}));
}

TEST(VirtualClock, NowWrapsLikeATickCount) {
  VirtualClock clock(0xFFFFFFFEu);
  clock.sleep(5);
  EXPECT_EQ(clock.now(), 3u);
  EXPECT_EQ(clock.elapsed(), 5u);
}

TEST(HeadlessTime, MovesOneMillisecondPerEmptyPollAndOnlyThen) {
  auto p = test::headless("");
  EventQueue& q = p->queue();
  Message m;
  EXPECT_FALSE(q.peek(m));  // the first idle point ends the empty tape; no time passes for it
  EXPECT_EQ(p->clock().now(), 0u);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(q.peek(m));
  EXPECT_EQ(p->clock().now(), 5u);
  q.post({MsgKind::Char, 'a', 0});
  EXPECT_TRUE(q.peek(m));
  EXPECT_EQ(p->clock().now(), 5u) << "taking a waiting message costs no time";
  p->clock().sleep(5000);
  EXPECT_EQ(p->clock().now(), 5005u);
}

// A test's watch sees the window as it stood while time passed, and every present.
TEST(HeadlessTime, TheWatchSeesTimePassAndEveryPresent) {
  std::vector<std::pair<uint64_t, uint32_t>> seen;  // (from, the pixel at 0,0 then)
  int presents = 0;
  HeadlessSetup setup;
  std::unique_ptr<Platform> p;
  setup.watch.timePasses = [&](uint64_t from, uint64_t to) {
    EXPECT_EQ(to - from, seen.empty() ? 10u : 1u);
    seen.push_back({from, p->window().client().at(0, 0)});
  };
  setup.watch.presented = [&] { ++presents; };
  std::string why;
  p = createHeadlessPlatform(setup, &why);
  ASSERT_TRUE(p) << why;
  const uint8_t red[4] = {0, 0, 0xFF, 0}, green[4] = {0, 0xFF, 0, 0};
  p->window().presentBottomUp24(red, 1, 1, 4, Rect{0, 0, 1, 1}, 0, 0);
  p->clock().sleep(10);
  p->window().presentBottomUp24(green, 1, 1, 4, Rect{0, 0, 1, 1}, 0, 0);
  Message m;
  EXPECT_FALSE(p->queue().peek(m));  // the tape ends: no time
  EXPECT_FALSE(p->queue().peek(m));  // 1 ms
  EXPECT_EQ(seen, (std::vector<std::pair<uint64_t, uint32_t>>{{0, 0xFF0000}, {10, 0x00FF00}}));
  EXPECT_EQ(presents, 2);
}

TEST(HeadlessTime, WaitReturnsTheTimerExactlyWhenItFallsDue) {
  auto p = test::headless("");
  p->queue().setTimer(5, 250);
  Message m = p->queue().wait();
  EXPECT_EQ(m.kind, MsgKind::Timer);
  EXPECT_EQ(m.a, 5);
  EXPECT_EQ(p->clock().now(), 250u);
}

TEST(HeadlessTime, FrameTimerTicksEveryPeriodUntilDestroyed) {
  auto p = test::headless("");
  std::vector<uint32_t> at;
  auto timer = p->startFrameTimer(4, [&] { at.push_back(p->clock().now()); });
  ASSERT_TRUE(timer);
  p->clock().sleep(10);
  Message m;
  EXPECT_FALSE(p->queue().peek(m));  // tape end, no time
  EXPECT_FALSE(p->queue().peek(m));  // 11
  EXPECT_FALSE(p->queue().peek(m));  // 12: a tick during an idle point
  EXPECT_EQ(at, (std::vector<uint32_t>{4, 8, 12}));
  timer.reset();
  p->clock().sleep(100);
  EXPECT_EQ(at.size(), 3u);
}

TEST(HeadlessTime, SoundIsPulledInTenMillisecondBlocks) {
  auto p = test::headless("");
  int pulls = 0, frames = 0;
  bool silentBuffer = true;
  ASSERT_TRUE(p->audio().open([&](int16_t* out, int n) {
    ++pulls;
    frames += n;
    for (int i = 0; i < 2 * n; ++i) silentBuffer = silentBuffer && out[i] == 0;
    out[0] = 1234;  // the next pull must not see this again
  }));
  p->clock().sleep(1005);
  EXPECT_EQ(pulls, 100);
  EXPECT_EQ(frames, 44100);
  EXPECT_TRUE(silentBuffer);
  p->audio().close();
  p->clock().sleep(100);
  EXPECT_EQ(pulls, 100);
}

// The player's frame clock: a 4 ms tick adds 400 credit units; at 3332 units (two ticks of
// 1/60 s) one frame message is posted unless one is still pending; credit stops at 6664. On virtual
// time this gives exactly one frame per 33.32 ms while the program keeps up, and at most one frame
// to catch up after a long stall.
TEST(HeadlessTime, FrameClockPacesThirtyFramesPerSecond) {
  auto p = test::headless("", 1000000);
  EventQueue& q = p->queue();
  int credit = 0;
  bool pending = false;
  auto timer = p->startFrameTimer(4, [&] {
    credit += 400;
    if (credit >= 3332 && !pending) {
      q.post({MsgKind::User, 0, 0});
      pending = true;
      credit -= 3332;
    } else if (pending && credit > 6664) {
      credit = 6664;
    }
  });
  std::vector<uint32_t> frameTimes;
  while (p->clock().now() < 3332) {
    Message m = q.wait();
    if (m.kind != MsgKind::User) continue;
    frameTimes.push_back(p->clock().now());
    pending = false;
  }
  ASSERT_EQ(frameTimes.size(), 100u);
  EXPECT_EQ(frameTimes[0], 36u);  // nine ticks reach 3600 credit
  EXPECT_EQ(frameTimes[99], 3332u);

  // A frame that takes 500 ms: the credit stops at two frames' worth, so after the stall exactly one
  // extra frame comes straight after the next, and then the pace returns.
  Message m = q.wait();
  ASSERT_EQ(m.kind, MsgKind::User);
  p->clock().sleep(500);
  pending = false;
  std::vector<uint32_t> after;
  uint32_t stallEnd = p->clock().now();
  while (after.size() < 4) {
    m = q.wait();
    if (m.kind != MsgKind::User) continue;
    after.push_back(p->clock().now() - stallEnd);
    pending = false;
  }
  EXPECT_EQ(after, (std::vector<uint32_t>{4, 8, 36, 68}));
}

}  // namespace
}  // namespace zorv::platform
