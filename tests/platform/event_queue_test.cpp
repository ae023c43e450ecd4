// The message queue's own rules, with a hand-driven clock and a driver that only counts idle points,
// so every result depends on the queue alone.
#include "platform/event_queue.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace zorv::platform {

// Found by argument lookup, so they live beside Message.
bool operator==(const Message& a, const Message& b) { return a.kind == b.kind && a.a == b.a && a.b == b.b; }
// GoogleTest calls this when a comparison fails; without it a Message would show up as raw bytes.
// The kind prints as its number.
void PrintTo(const Message& m, std::ostream* os) {
  *os << "{kind " << static_cast<int>(m.kind) << ", " << m.a << ", " << m.b << "}";
}

namespace {

struct FakeClock : Clock {
  // Time stands still unless a test sets `t` or something sleeps, so a timer falls due exactly
  // where a test says.
  uint32_t t = 0;
  uint32_t now() override { return t; }
  void sleep(uint32_t ms) override { t += ms; }
};

struct FakeDriver : QueueDriver {
  int idlePoints = 0;
  std::vector<Message> toDeliver;  // posted at the next idle point
  std::vector<Message> removed;
  void pump(EventQueue&) override {}
  // Runs inside the queue's own peek, so `post` must be callable from here. The list is cleared so
  // that each message is delivered once, not again at the next idle point.
  void emptyPoll(EventQueue& q) override {
    ++idlePoints;
    for (const Message& m : toDeliver) q.post(m);
    toDeliver.clear();
  }
  // Returns without waiting out the timeout or moving the clock. Yielding gives another thread the
  // chance to post.
  void waitForInput(EventQueue&, uint32_t) override { std::this_thread::yield(); }
  void taken(const Message& m) override { removed.push_back(m); }
};

class QueueTest : public ::testing::Test {
 protected:
  // The clock and the driver are declared before the queue, so they are built first and destroyed
  // last.
  FakeClock clock;
  FakeDriver driver;
  EventQueue q{clock, driver};

  // Everything the queue gives until it has nothing.
  std::vector<Message> drain(KindSet kinds = kAllKinds) {
    // Ends because the clock does not move: a timer message taken here restarts its period and
    // cannot fall due again within the loop. The last, empty peek may itself count as an idle
    // point.
    std::vector<Message> out;
    Message m;
    while (q.peek(m, kinds)) out.push_back(m);
    return out;
  }
};

TEST_F(QueueTest, PostedMessagesComeInOrderAndFiltersTakeTheFirstOfTheirKinds) {
  q.post({MsgKind::Char, 'a', 0});
  q.post({MsgKind::MouseMove, 5, 6});
  q.post({MsgKind::Char, 'b', 0});
  q.post({MsgKind::LButtonUp, 5, 6});

  Message m;
  ASSERT_TRUE(q.peek(m, kindBit(MsgKind::LButtonUp) | kindBit(MsgKind::MouseMove), false));
  EXPECT_EQ(m, (Message{MsgKind::MouseMove, 5, 6}));  // looking removes nothing
  ASSERT_TRUE(q.peek(m, kindBit(MsgKind::LButtonUp)));
  EXPECT_EQ(m, (Message{MsgKind::LButtonUp, 5, 6}));
  // Three messages are still queued here, none of them a Command.
  EXPECT_FALSE(q.peek(m, kindBit(MsgKind::Command)));
  EXPECT_EQ(driver.idlePoints, 0) << "a queue with posted messages is no idle point, whatever the filter";

  EXPECT_EQ(drain(), (std::vector<Message>{{MsgKind::Char, 'a', 0}, {MsgKind::MouseMove, 5, 6}, {MsgKind::Char, 'b', 0}}));
  EXPECT_EQ(driver.removed.size(), 4u) << "every removal is reported to the driver, looks are not";
}

TEST_F(QueueTest, PaintComesAfterPostedMessagesAndTimersAfterPaint) {
  // Set up in the reverse of the expected order, so the result shows the ranking of the kinds and
  // not the order of arrival.
  q.setTimer(7, 10);
  clock.t = 10;
  q.invalidate();
  q.invalidate();  // two invalidations, one paint
  q.post({MsgKind::Char, ' ', 0});
  EXPECT_EQ(drain(), (std::vector<Message>{{MsgKind::Char, ' ', 0}, {MsgKind::Paint, 0, 0}, {MsgKind::Timer, 7, 0}}));
}

TEST_F(QueueTest, AnIdlePointCanDeliverInputThatThePeekThenFinds) {
  driver.toDeliver = {{MsgKind::Command, 40001, 0}};
  Message m;
  ASSERT_TRUE(q.peek(m));
  EXPECT_EQ(m, (Message{MsgKind::Command, 40001, 0}));
  EXPECT_EQ(driver.idlePoints, 1);
  EXPECT_FALSE(q.peek(m));
  EXPECT_EQ(driver.idlePoints, 2) << "one idle point per empty peek";
}

TEST_F(QueueTest, TimersFallDueCoalesceAndStop) {
  q.setTimer(1, 100);
  q.setTimer(2, 30);
  Message m;
  // Timer 2 was armed at 0 and falls due at 30, so one tick is left; timer 1 is further off.
  clock.t = 29;
  EXPECT_FALSE(q.peek(m, kindBit(MsgKind::Timer)));
  EXPECT_EQ(q.untilNextTimer(), 1u);

  clock.t = 250;  // timer 2 missed several periods, timer 1 two: one message each
  EXPECT_EQ(drain(), (std::vector<Message>{{MsgKind::Timer, 1, 0}, {MsgKind::Timer, 2, 0}}));
  // Both messages were taken at 250, so timer 1 is next due at 350 and timer 2 at 280.
  EXPECT_EQ(q.untilNextTimer(), 30u) << "the period restarts when the message is taken";

  q.setTimer(2, 500);  // re-arming replaces the old period
  // Timer 2 would be due now under its old period of 30; re-armed at 250 with 500, it waits until
  // 750.
  clock.t = 280;
  EXPECT_TRUE(drain().empty());
  q.killTimer(1);
  clock.t = 2000;
  EXPECT_EQ(drain(), (std::vector<Message>{{MsgKind::Timer, 2, 0}}));
  q.killTimer(2);
  // With no timer left, the answer is the largest value.
  EXPECT_EQ(q.untilNextTimer(), UINT32_MAX);
}

TEST_F(QueueTest, TimersWorkAcrossTheWrapOfTheTickCount) {
  // The count wraps after 16 ticks, so the timer falls due at 84, a smaller number than its start.
  // Comparing plain tick values would fire it at once.
  clock.t = 0xFFFFFFF0u;
  q.setTimer(3, 100);
  clock.t += 99;
  EXPECT_TRUE(drain(kindBit(MsgKind::Timer)).empty());
  EXPECT_EQ(q.untilNextTimer(), 1u);
  clock.t += 1;
  EXPECT_EQ(drain(kindBit(MsgKind::Timer)), (std::vector<Message>{{MsgKind::Timer, 3, 0}}));
}

TEST_F(QueueTest, RemoveAllDropsOnlyTheGivenKinds) {
  q.setTimer(1, 10);
  clock.t = 10;
  q.invalidate();
  for (Message m : {Message{MsgKind::Char, 'x', 0}, Message{MsgKind::LButtonUp, 1, 1}, Message{MsgKind::Char, 'y', 0},
                    Message{MsgKind::MouseMove, 2, 2}})
    q.post(m);
  // Paint and Timer were not posted with `post`, yet they are dropped too. The timer stays armed
  // and its period restarts at 10, hence the message at 20.
  q.removeAll(kindBit(MsgKind::Char) | kindBit(MsgKind::Paint) | kindBit(MsgKind::Timer));
  EXPECT_EQ(drain(), (std::vector<Message>{{MsgKind::LButtonUp, 1, 1}, {MsgKind::MouseMove, 2, 2}}));
  clock.t = 20;
  EXPECT_EQ(drain(), (std::vector<Message>{{MsgKind::Timer, 1, 0}})) << "a dropped timer message comes again a period later";
}

TEST_F(QueueTest, PendingLooksWithoutTaking) {
  EXPECT_FALSE(q.pending(kAllKinds));
  q.post({MsgKind::RButtonUp, 3, 4});
  EXPECT_TRUE(q.pending(kindBit(MsgKind::RButtonUp)));
  EXPECT_FALSE(q.pending(kindBit(MsgKind::LButtonUp)));
  q.invalidate();
  EXPECT_TRUE(q.pending(kindBit(MsgKind::Paint)));
  // The button message and the paint, which is reported to the driver like a posted one.
  EXPECT_EQ(drain().size(), 2u);
  EXPECT_EQ(driver.removed.size(), 2u) << "pending() took nothing";
}

TEST_F(QueueTest, PumpOneDispatchesToTheHandler) {
  std::vector<Message> seen;
  q.setHandler([&](const Message& m) { seen.push_back(m); });
  EXPECT_FALSE(q.pumpOne());
  q.post({MsgKind::Command, 100, 0});
  q.post({MsgKind::Quit, 0, 0});
  // Takes one message only: Quit stays queued for the `wait` below.
  EXPECT_TRUE(q.pumpOne());
  EXPECT_EQ(seen, (std::vector<Message>{{MsgKind::Command, 100, 0}}));
  // Goes straight to the handler without passing through the queue.
  q.dispatch(Message{MsgKind::User, 0, 0});
  EXPECT_EQ(seen.back(), (Message{MsgKind::User, 0, 0}));
  EXPECT_EQ(q.wait(), (Message{MsgKind::Quit, 0, 0})) << "wait takes Quit like any other message";
}

TEST_F(QueueTest, MessagesPostedFromAnotherThreadAllArriveInOrder) {
  constexpr int kCount = 20000;
  // The running number in each message exposes a lost, doubled or reordered one at the first
  // mismatch.
  std::thread poster([&] {
    for (int i = 0; i < kCount; ++i) q.post({MsgKind::User, i, 0});
  });
  for (int i = 0; i < kCount; ++i) {
    Message m = q.wait();
    ASSERT_EQ(m, (Message{MsgKind::User, i, 0}));
  }
  poster.join();
}

}  // namespace
}  // namespace zorv::platform
