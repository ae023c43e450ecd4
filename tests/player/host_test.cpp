// The player program run headless: window and menu, the ways out, the frame clock's pace, the pads,
// pause and restart, sequence-error boxes, and what the window shows in this build.
#include "tests/player/host_harness.h"
#include "tools/cgbuild/cg_format.h"

namespace zorv::player {
namespace {

using testing::PlayerRun;

class Host : public PlayerRun {};

TEST_F(Host, WindowTitleAndExitMenu) {
  program("comboot.bin", testing::kCountingProgram);
  EXPECT_EQ(run("frames 2\nmenu 100\nanswer no\nframes 2\nmenu 100\nanswer yes\n"), 0);
  EXPECT_EQ(transcript(),
            "title\tplay\n"
            "msgbox\tEXIT\tQuit the program ?\n"
            "answer\tno\n"
            "msgbox\tEXIT\tQuit the program ?\n"
            "answer\tyes\n");
  EXPECT_EQ(host->frames(), 4);
  const auto& entries = platform->window().menuBar().entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].label, "Exit");
  ASSERT_EQ(entries[0].items.size(), 1u);
  EXPECT_EQ(entries[0].items[0].label, "Exit");
  EXPECT_EQ(entries[0].items[0].id, 100);
  EXPECT_TRUE(platform->window().menuAttached());
  EXPECT_TRUE(platform->window().visible());
}

TEST_F(Host, EnterQuitsOnlyAfterTheFirstFrame) {
  program("comboot.bin", testing::kCountingProgram);
  EXPECT_EQ(run("char enter\nframes 3\nchar enter\n"), 0);
  EXPECT_EQ(host->frames(), 3);
  EXPECT_EQ(reg(200), 6.0f);
}

TEST_F(Host, ClosingTheWindowQuits) {
  program("comboot.bin", testing::kCountingProgram);
  EXPECT_EQ(run("frames 1\nclose\n"), 0);
  EXPECT_EQ(host->frames(), 1);
}

TEST_F(Host, ThirtyFramesAndSixtyTicksASecond) {
  program("comboot.bin", testing::kCountingProgram);
  EXPECT_EQ(run("frames 30\nchar enter\n", 5000), 0);
  EXPECT_EQ(host->frames(), 30);
  EXPECT_EQ(host->ticks(), 60);
  EXPECT_EQ(reg(200), 60.0f);
  // The thirtieth frame is due at 30 x 33.32 ms, at the timer period that reaches it.
  uint32_t now = platform->clock().now();
  EXPECT_GE(now, 1000u);
  EXPECT_LE(now, 1004u);
}

TEST_F(Host, GamePadReachesTheRegisters) {
  program("comboot.bin", testing::kCountingProgram);
  EXPECT_EQ(run("frames 1\nkey up down\nkey kp4 down\nframes 2\nchar enter\n"), 0);
  EXPECT_EQ(reg(300), 1.0f);
  EXPECT_EQ(reg(301), 1.0f);
  EXPECT_EQ(reg(302), 3.0f);  // up-left
}

TEST_F(Host, QPausesAndResumesAndThePausedGameSeesNoKeys) {
  program("comboot.bin", testing::kCountingProgram);
  // Frames 1-5 run 10 ticks; the press after frame 5 pauses in the first tick of frame 6; frames
  // 7-10 stay paused; the press after frame 10 resumes at once, so frames 11-13 run 6 ticks.
  EXPECT_EQ(run("frames 5\nkey q down\nframes 1\nkey q up\nframes 4\nkey q down\nframes 1\nkey q up\n"
                "frames 2\nchar enter\n"),
            0);
  EXPECT_EQ(host->frames(), 13);
  EXPECT_EQ(reg(200), 16.0f);
  EXPECT_EQ(reg(201), 1.0f);  // only the resuming press reached the game pad
  EXPECT_FALSE(host->paused());
}

TEST_F(Host, VAndQRestartEvenWhilePausedAndResume) {
  program("comboot.bin", testing::kCountingProgram);
  EXPECT_EQ(run("frames 2\nkey q down\nframes 1\nkey q up\nframes 2\n"
                "key v down\nkey q down\nframes 1\nkey q up\nkey v up\nframes 2\nchar enter\n"),
            0);
  EXPECT_EQ(reg(202), 2.0f);  // booted twice
  EXPECT_FALSE(host->paused());
  EXPECT_EQ(host->machine().tasks.liveCount(), 1);
  // 4 ticks before the pause, then only the 4 ticks of the last two frames after the restart.
  EXPECT_EQ(reg(200), 8.0f);
}

TEST_F(Host, SequenceErrorsShowAsBoxes) {
  // No boot program: reported before the first frame.
  EXPECT_EQ(run("frames 2\nchar enter\n"), 0);
  EXPECT_EQ(transcript(),
            "title\tplay\n"
            "msgbox\tシーケンスエラー\tシーケンスファイルが読めませんでした\n"
            "answer\tok\n");
}

TEST_F(Host, ABootProgramStartingAMissingFileGivesOneBoxAndThePlayerGoesOn) {
  // RunFile.0 "nope.bin", 0: slot 0 of the root is the boot task itself.
  ASSERT_TRUE(writeFile("comboot.bin", std::vector<uint8_t>{0x30, 0, 0, 0, 0x0C, 0, 0, 0, 0, 0, 0, 0, 'n', 'o', 'p',
                                                           'e', '.', 'b', 'i', 'n', 0, 0, 0, 0}));
  EXPECT_EQ(run("frames 5\nkey z down\nframes 5\nchar enter\n"), 0);
  EXPECT_EQ(transcript(),
            "title\tplay\n"
            "msgbox\tシーケンスエラー\tシーケンスファイルが読めませんでした\n"
            "answer\tok\n");
  EXPECT_EQ(host->frames(), 10) << "frames go on after the box";
}

// Without a boot program every restart brings the unreadable-file box back; a person holding V and
// tapping Q (or a tape doing it) would get them without end.
TEST_F(Host, AStormOfErrorBoxesEndsThePlayerAfterOneLastBox) {
  std::string tape = "frames 1\nkey v down\n";
  for (int i = 0; i < 20; ++i) tape += "key q down\nframes 1\nkey q up\nframes 1\n";
  EXPECT_EQ(run(tape), 0);
  std::string expected = "title\tplay\n";
  for (int i = 0; i < 8; ++i) expected += "msgbox\tシーケンスエラー\tシーケンスファイルが読めませんでした\nanswer\tok\n";
  expected += "msgbox\tシーケンスエラー\tシーケンスエラーが続いたので終了します\nanswer\tok\n";
  EXPECT_EQ(transcript(), expected);
}

// A failure that reaches the host's loop (here a failed allocation in the middle of a present) ends
// the player with one box and the code of a failure, not through std::terminate.
TEST_F(Host, AFailedAllocationEndsWithABox) {
  program("comboot.bin", testing::kCountingProgram);
  int presents = 0;
  watch.presented = [&presents] {
    if (++presents == 3) throw std::bad_alloc();
  };
  EXPECT_EQ(run("frames 10\nchar enter\n"), 1);
  EXPECT_EQ(transcript(),
            "title\tplay\n"
            "msgbox\tシーケンスエラー\tメモリが不足したので終了します\n"
            "answer\tok\n");
}

TEST_F(Host, ErrorBoxesSpreadOverTimeAreAllShown) {
  std::string tape = "frames 1\nkey v down\n";
  for (int i = 0; i < 12; ++i) tape += "key q down\nframes 1\nkey q up\nsleep 200\nframes 1\n";
  tape += "char enter\n";
  EXPECT_EQ(run(tape), 0);
  const std::string box = "msgbox\tシーケンスエラー\tシーケンスファイルが読めませんでした\n";
  size_t boxes = 0;
  for (size_t at = transcript().find(box); at != std::string::npos; at = transcript().find(box, at + 1)) ++boxes;
  EXPECT_EQ(boxes, 13u);
}

TEST_F(Host, ProgramErrorsShowAsBoxesAndTheGameFreezes) {
  program("comboot.bin", R"(
      Calc.add 1, g200
      Sleep 1
      Return
      Calc 1, g201
  )");
  EXPECT_EQ(run("frames 4\nchar enter\n"), 0);
  EXPECT_EQ(transcript(),
            "title\tplay\n"
            "msgbox\tシーケンスエラー\tCall していないのに Return しました\\n命令 0x0D Return  アドレス 0x0005\n"
            "answer\tok\n");
  EXPECT_EQ(reg(200), 1.0f);
  EXPECT_EQ(reg(201), 0.0f);
}

TEST_F(Host, APausedGameKeepsItsPictureAndARestartStartsItAgain) {
  // A white square moving right 2 units a tick; Q pauses, V + Q restarts.
  cgbuild::CgFile f;
  f.images.push_back({8, 8, std::vector<uint8_t>(64, 1)});
  f.palette.assign(256, 0xFFFFFF);
  f.cells.push_back({"", 0, 0, {{2, 0, 0, 8, 8, 0, 0}}});
  auto cg = cgbuild::encodeCg(f);
  ASSERT_TRUE(writeFile("square.cg", cg));
  ASSERT_TRUE(writeFile("usergxx.bin", cgbuild::encodeIndex({{"square.cg", static_cast<uint32_t>(cg.size())}})));
  program("comboot.bin", R"(
      Calc.add 1, g202
      LoadCG 1
      SetCell 1, 0x10000
      MoveVelocity 1, 2, 0
  loop:
      Sleep 1
      Jump loop
  )");
  ASSERT_EQ(run("frames 5\nshot running\nkey q down\nframes 1\nkey q up\nframes 2\nshot paused1\nframes 3\n"
                "shot paused2\nkey v down\nkey q down\nframes 1\nkey q up\nkey v up\nframes 3\nshot restarted\n"
                "char enter\n"),
            0);
  auto running = shot("running"), paused1 = shot("paused1"), paused2 = shot("paused2");
  ASSERT_TRUE(running && paused1 && paused2);
  EXPECT_NE(running->pixels, paused1->pixels);
  EXPECT_EQ(paused1->pixels, paused2->pixels);
  // Frame 5 shows the list rendered at the end of frame 4, 8 ticks in: the square at x 16 to 23.
  EXPECT_EQ(running->at(15, 4), 0x000000u);
  EXPECT_EQ(running->at(16, 4), 0xFFFFFFu);
  EXPECT_EQ(running->at(23, 4), 0xFFFFFFu);
  EXPECT_EQ(running->at(24, 4), 0x000000u);
  // Restarted: booted again, the bank loaded again and the square back at the left.
  auto restarted = shot("restarted");
  ASSERT_TRUE(restarted);
  EXPECT_EQ(restarted->at(8, 4), 0xFFFFFFu);
  EXPECT_EQ(restarted->at(16, 4), 0x000000u);
  EXPECT_EQ(reg(202), 2.0f);
  EXPECT_TRUE(transcript().find("msgbox") == std::string::npos) << transcript();
}

TEST_F(Host, WhatTheWindowShows) {
  program("comboot.bin", testing::kCountingProgram);
  // The first frame presents the grey start-up picture; later frames the black rendered ones.
  ASSERT_EQ(run("frames 1\nshot first\nchar e\nframes 1\nshot after-e\n"
                "char x\nframes 1\nshot after-x\nchar w\nframes 1\nshot after-w\nchar enter\n"),
            0);
  auto uniform = [&](const std::string& name, uint32_t colour) {
    auto p = shot(name);
    ASSERT_TRUE(p) << name;
    for (uint32_t px : p->pixels) ASSERT_EQ(px, colour) << name;
  };
  uniform("first", 0x808080);
  if constexpr (kFrameWidth == 320) {
    // "e": the black second frame at zoom 1, in a window cleared of the grey zoom 2 showed; another
    // character keeps the zoom; "w" goes back to zoom 2.
    uniform("after-e", 0x000000);
    uniform("after-x", 0x000000);
  } else {
    uniform("after-e", 0x000000);  // no zoom keys
  }
  uniform("after-w", 0x000000);
}

}  // namespace
}  // namespace zorv::player
