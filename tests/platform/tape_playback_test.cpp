// A tape played into a running program: what arrives, when, and how the run ends.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <filesystem>

#include "common/byte_io.h"
#include "platform/folder_watch.h"
#include "tests/support/headless.h"
#include "tests/support/scratch.h"

namespace zorv::platform {
namespace {

// Plays short tapes on the headless platform and records each message with the virtual time at
// which the program took it. The run helper plays the program: it polls the queue until the clock
// reaches a limit, and the tests compare what it collected with exact times. What a tape does
// besides sending messages is checked through the transcript, standard error and the files it
// changes. The folder watch test stands apart and uses the system's own reports.
struct Seen {
  uint32_t at;
  MsgKind kind;
  int32_t a, b;
  bool operator==(const Seen&) const = default;
};

// Found by the test library through argument-dependent lookup, so it has to stay in the namespace
// of Seen.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{" << s.at << " ms, kind " << static_cast<int>(s.kind) << ", " << s.a << ", " << s.b << "}";
}

// Takes messages the way a program's wait loop does until `untilMs` of virtual time.
std::vector<Seen> run(Platform& p, uint32_t untilMs) {
  // The loop never sleeps, so it relies on peek to move the clock when nothing is due. A peek
  // begun before untilMs may still deliver at untilMs, and that message is recorded too.
  std::vector<Seen> seen;
  Message m;
  while (p.clock().now() < untilMs)
    if (p.queue().peek(m)) seen.push_back({p.clock().now(), m.kind, m.a, m.b});
  return seen;
}

// A click becomes three messages, move, press and release, and each peek hands out one. Sleeps of
// 30 and 20 put the next event at 50, a further 5 gives 55, and events with no sleep between them
// share a time.
TEST(TapePlayback, EventsArriveOneAtATimeAtIdlePointsAfterTheirSleeps) {
  auto p = test::headless(
      "click 10 20\n"
      "sleep 30\nsleep 20\n"  // sleeps add up
      "char enter\n"
      "key kp4 down\n"
      "sleep 5\n"
      "rclick 639 479\n"
      "menu 40001\nclose\nmove 1 2\ndown 3 4\nup 5 6\nchar space\nkey right up\nwheel up\nwheel down\n");
  EXPECT_EQ(run(*p, 200), (std::vector<Seen>{
                              {0, MsgKind::MouseMove, 10, 20},
                              {0, MsgKind::LButtonDown, 10, 20},
                              {0, MsgKind::LButtonUp, 10, 20},
                              {50, MsgKind::Char, 13, 0},
                              {50, MsgKind::KeyDown, 0x64, 0},
                              {55, MsgKind::MouseMove, 639, 479},
                              {55, MsgKind::RButtonDown, 639, 479},
                              {55, MsgKind::RButtonUp, 639, 479},
                              {55, MsgKind::Command, 40001, 0},
                              {55, MsgKind::Close, 0, 0},
                              {55, MsgKind::MouseMove, 1, 2},
                              {55, MsgKind::LButtonDown, 3, 4},
                              {55, MsgKind::LButtonUp, 5, 6},
                              {55, MsgKind::Char, 32, 0},
                              {55, MsgKind::KeyUp, 0x27, 0},
                              {55, MsgKind::MouseWheel, 1, 0},
                              {55, MsgKind::MouseWheel, -1, 0},
                          }));
  EXPECT_EQ(p->transcript().captured(), "tape-end\n");
}

TEST(TapePlayback, ASleepCountsFromTheDeliveryOfThePreviousEvent) {
  auto p = test::headless("char a\nsleep 100\nchar b\n");
  Message m;
  ASSERT_TRUE(p->queue().peek(m));  // 'a' at 0
  // The 70 ms are part of the tape's 100, so 'b' comes at 100 and not at 170.
  p->clock().sleep(70);             // the program is busy for 70 ms
  ASSERT_FALSE(p->queue().peek(m));
  auto seen = run(*p, 500);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0], (Seen{100, MsgKind::Char, 'b', 0}));
}

TEST(TapePlayback, FramesWaitForFrameMessagesTaken) {
  // The huge idle limit keeps the wait from being given up. The third User message is taken at 30,
  // which releases 'a' at that same time.
  auto p = test::headless("frames 3\nchar a\n", 1000000);
  auto timer = p->startFrameTimer(10, [&] { p->queue().post({MsgKind::User, 0, 0}); });
  auto seen = run(*p, 100);
  std::vector<Seen> expected = {{10, MsgKind::User, 0, 0}, {20, MsgKind::User, 0, 0}, {30, MsgKind::User, 0, 0},
                                {30, MsgKind::Char, 'a', 0}};
  // The timer goes on posting until 100, so only the first four messages are compared. A list that
  // came out shorter is padded with zeros and fails the comparison.
  seen.resize(4);
  EXPECT_EQ(seen, expected);
}

TEST(TapePlayback, AFramesWaitThatNeverEndsGivesUpAfterTheIdleLimit) {
  // The wait starts after the sleep, at 10, and lasts one limit of 50, so 'a' comes at 60.
  auto p = test::headless("sleep 10\nframes 2\nchar a\n", 50);
  ::testing::internal::CaptureStderr();
  auto seen = run(*p, 100);
  std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0], (Seen{60, MsgKind::Char, 'a', 0}));
  // The text names the tape line of the frames event, and its 60 ms include the sleep before it.
  EXPECT_EQ(err, "tape:2: only 0 of 2 frames came in 60 ms; going on with the tape\n");
}

TEST(TapePlayback, ShotAnswerAndInputDeliverNoMessages) {
  testing::TempFolder shots;
  // The limit of 30000 keeps the end-of-run messages out of the 20 ms watched here.
  auto p = test::headless("shot a\nanswer no\ninput x\nsleep 7\n", 30000, shots.path());
  EXPECT_TRUE(run(*p, 20).empty());
  EXPECT_EQ(p->transcript().captured(), "shot\ta\ntape-end\n");
}

// An edit replaces the file whole; only a program watching its folder hears of it, once per change
// however many wait, and a source that cannot be read changes nothing.
TEST(TapePlayback, AnEditReplacesTheFileAndTellsAWatch) {
  for (const bool watching : {false, true}) {
    SCOPED_TRACE(watching ? "watching" : "not watching");
    testing::TempFolder folder;
    // The watch of "." and the file names on the tape are relative, so the current folder has to
    // be the scratch one.
    testing::ScopedCurrentFolder here(folder.path());
    folder.write("0.txt", "old");
    folder.write("v2.txt", "new");
    auto p = test::headless("edit 0.txt v2.txt\nedit 0.txt v2.txt\nedit 1.txt missing.txt\nsleep 5\n");
    std::string why;
    if (watching) {
      // The watch must stand before the run, because the edits are made while the program polls.
      ASSERT_TRUE(p->watchFolder(".", &why)) << why;
    }
    const std::vector<Seen> seen = run(*p, 20);
    EXPECT_EQ(seen.size(), watching ? 1u : 0u);
    if (watching) {
      EXPECT_EQ(seen[0].kind, MsgKind::FileChanged);
    }
    // Two edits of one file leave its name once.
    EXPECT_EQ(p->takeFileChanges(), watching ? std::vector<std::string>{"0.txt"} : std::vector<std::string>{});
    EXPECT_EQ(readFile(folder / "0.txt").value_or(std::vector<uint8_t>{}), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/1.txt"));
    const std::string t(p->transcript().captured());
    // Only what comes before the failed edit's line is compared. If that line were absent, find
    // would give npos, the whole transcript would be kept and the comparison would fail.
    EXPECT_EQ(t.substr(0, t.find("edit-error")), "edit\t0.txt\nedit\t0.txt\n");
  }
}

// The real backend's watch: what the system reports of a folder (a file closed after writing, one
// renamed into it), each name once.
TEST(FolderWatch, HearsFilesWrittenAndMovedIn) {
  testing::TempFolder folder;
  std::string why;
  std::unique_ptr<FolderWatch> w = FolderWatch::system(folder.path(), &why);
  ASSERT_NE(w, nullptr) << why;
  // With nothing changed yet, poll returns false instead of waiting.
  EXPECT_FALSE(w->poll());
  folder.write("0.txt", "a");
  folder.write("0.txt", "b");
  folder.write("tmp", "c");
  std::filesystem::rename(folder.path() + "/tmp", folder.path() + "/1.txt");
  // A poll has to come before take: it gathers the reports, and take hands over the names and
  // empties the list.
  EXPECT_TRUE(w->poll());
  // Names stand in the order first heard. The rename adds 1.txt, while tmp is there for having
  // been written.
  EXPECT_EQ(w->take(), (std::vector<std::string>{"0.txt", "tmp", "1.txt"}));
  EXPECT_TRUE(w->take().empty());
  EXPECT_EQ(FolderWatch::system(folder.path() + "/missing", &why), nullptr);
  EXPECT_NE(why.find("missing"), std::string::npos) << why;
}

// After the tape: Destroy one idle limit after `tape-end`, Quit after two, and the process ends after
// three, whether the program polls or only sleeps.
TEST(IdleLimit, EndsTheRunThroughDestroyThenQuit) {
  auto p = test::headless("sleep 40\n", 100);
  // The tape ends at 40, so Destroy comes at 140 and Quit at 240. Stopping at 300 stays short of
  // 340, where the process would be ended.
  std::vector<Seen> seen = run(*p, 300);
  EXPECT_EQ(seen, (std::vector<Seen>{{140, MsgKind::Destroy, 0, 0}, {240, MsgKind::Quit, 0, 0}}));
}

// The endless loop can end only inside the clock's sleep. Three limits make 300, and steps of 7
// first pass that at 301, the number in the expected text.
TEST(IdleLimitDeathTest, EndsAProgramThatIgnoresDestroyAndQuit) {
  EXPECT_EXIT(
      {
        auto p = test::headless("", 100);
        Message m;
        p->queue().peek(m);  // the tape ends here, at 0
        for (;;) p->clock().sleep(7);
      },
      ::testing::ExitedWithCode(kHungExitCode), "still runs 301 ms of virtual time after its tape ended");
}

// Even with no limit each stage waits one millisecond, so Destroy and Quit come at 1 and 2 instead
// of both at 0.
TEST(IdleLimit, AZeroLimitStillTakesOneStepAtATime) {
  auto p = test::headless("", 0);
  std::vector<Seen> seen = run(*p, 2);
  EXPECT_EQ(seen, (std::vector<Seen>{{1, MsgKind::Destroy, 0, 0}, {2, MsgKind::Quit, 0, 0}}));
}

}  // namespace
}  // namespace zorv::platform
