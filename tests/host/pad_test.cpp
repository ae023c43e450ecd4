// The game pad on the headless engine, driven by tapes: its buttons reach the choices, the lookback,
// the picture buttons and the reading modes as the keys they stand for; the sticks as the arrows and
// the pointer.
#include <gtest/gtest.h>

#include "tests/graphics/pictures.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

class Pad : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(requireIpaFonts()); }
  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
};

std::string press(const char* button) { return std::string("sleep 100\npad ") + button + " down\npad " + button + " up\n"; }

// The D-pad and the left stick step through a choice's items (the stick once past half way, not at
// a third), A takes the highlighted one.
TEST_F(Pad, TakesAChoiceWithTheDpadOrTheStick) {
  const std::string game = "*define\ngame\n*start\nselnum %0,\"北\",\"南\",\"西\"\nend\n";
  const std::pair<std::string, int> cases[] = {
      {press("down") + press("a"), 0},
      {press("down") + press("down") + press("a"), 1},
      {press("up") + press("a"), 2},
      {"sleep 100\nstick left 0 0.3\nstick left 0 0\nstick left 0 0.9\nstick left 0 0\nstick left 0 0.9\nstick left 0 0\n" +
           press("a"),
       1},
  };
  for (const auto& [tape, want] : cases) {
    SCOPED_TRACE(tape);
    ScriptHarness h(tape, 1000);
    Outcome o = h.run(game);
    EXPECT_EQ(o.message, "");
    EXPECT_EQ(h.num(0), want);
  }
}

// Y opens the lookback as the wheel turned up does, B leaves it (as Escape, the keyboard's right
// click): the screen then is the page being read again.
TEST_F(Pad, YOpensTheLookbackAndBLeavesIt) {
  ScriptHarness h(press("a") + press("y") + press("b") + "sleep 100\n" + press("a"), 1000);
  for (uint32_t t : {150u, 250u, 350u}) h.snapshotAt(t);
  Outcome o = h.run("*define\nlookbackcolor #ff00ff\ngame\n*start\ntextspeed 0\n表\\\n今@\nend\n");
  EXPECT_EQ(o.message, "");
  const platform::ClientImage *reading = h.snapshot(150), *lookback = h.snapshot(250), *back = h.snapshot(350);
  ASSERT_TRUE(reading && lookback && back);
  auto magenta = [](const platform::ClientImage& shot) {
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) n += shot.at(x, y) == 0xff00ffu;
    return n;
  };
  EXPECT_EQ(magenta(*reading), 0);
  EXPECT_GT(magenta(*lookback), 20) << "the lookback shows the page read before";
  EXPECT_EQ(firstDifference(surfaceOf(*back), surfaceOf(*reading)), "") << "B went back to the page being read";
}

// X switches auto mode on where the game offers it (mode_ext) and off again; without it, X does
// nothing. Auto mode goes on by itself: the waits end without a click.
TEST_F(Pad, XSwitchesAutoMode) {
  for (bool offered : {true, false}) {
    SCOPED_TRACE(offered);
    ScriptHarness h(press("x"), 30000);
    h.run(std::string("*define\n") + (offered ? "mode_ext\n" : "") +
          "automode_time 500\ngame\n*start\ntextspeed 0\nあ@\nい@\nmov %0,1\nend\n");
    EXPECT_EQ(h.num(0), offered ? 1 : 0);
  }
}

// Picture buttons have no Tab on a pad: the D-pad steps through them in table order, A takes one.
TEST_F(Pad, StepsThroughPictureButtons) {
  ScriptHarness h(press("right") + press("right") + press("left") + press("down") + press("a"), 1000);
  h.run("*define\ngame\n*start\nbtndef \"\"\nbtn 1,100,100,10,10,0,0\nbtn 2,120,100,10,10,0,0\nbtn 3,140,100,10,10,0,0\n"
        "btnwait %0\nend\n");
  EXPECT_EQ(h.num(0), 2);
}

// The right stick moves the pointer while it is held over: a picture button under its path lights.
TEST_F(Pad, TheRightStickMovesThePointer) {
  ScriptHarness h("sleep 100\nmove 0 0\nstick right 1.0 1.0\nsleep 300\nstick right 0 0\n" + press("a"), 1000);
  h.run("*define\ngame\n*start\nbtndef \"\"\nbtn 7,150,150,80,80,0,0\nbtnwait %0\nend\n");
  EXPECT_EQ(h.num(0), 7) << "the pointer came to rest on the button, about 190 pixels along";
}

// LB goes back a page as Backspace does; RB held skips as Ctrl held does, and letting it go ends that.
TEST_F(Pad, LbGoesBackAPageAndRbHeldIsCtrl) {
  ScriptHarness back(press("a") + press("a") + press("lb") + "sleep 300\n" + press("a"), 1000);
  back.run("*define\ngame\n*start\nmov %0,0\ninc %0\n頁%0\\\ninc %0\n頁%0\\\ninc %0\n頁%0\\\nend\n");
  EXPECT_EQ(back.lines("back"), std::vector<std::string>{"1"});
  const std::vector<std::string> texts = back.lines("text");
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[3], "頁２\\") << "page 2 again, with the counter it had";

  ScriptHarness held("sleep 100\npad rb down\nsleep 100\n", 1000);
  held.run("*define\ngame\n*start\n頁\\\nend\n");
  EXPECT_TRUE(held.engine().reader.ctrlHeld);
  ScriptHarness let("sleep 100\npad rb down\nsleep 100\npad rb up\nsleep 100\n", 1000);
  let.run("*define\ngame\n*start\n頁\\\nend\n");
  EXPECT_FALSE(let.engine().reader.ctrlHeld);
}

}  // namespace
}  // namespace zorv::testing
