// The waits for the reader on the virtual clock: what ends them, how long they last, the reading
// modes, trap, the character delays and the cursor's animation. Times are read with the script's own
// timer (resettimer, gettimer), so each case says how long its wait lasted.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/text/text_state.h"
#include "tests/graphics/pictures.h"
#include "tests/media/sound_fixtures.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

std::string game(const std::string& define, const std::string& body) {
  return "*define\nclickvoice \"c.wav\",\"p.wav\"\n" + define + "game\n*start\n" + body + "\nend\n";
}

// The click sounds are short real WAVE files, played by the mixer.
class Waits : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
    for (const char* name : {"c.wav", "p.wav"}) folder_.write(name, waveBytes({}, 441, sine(880, 44100)));
  }
  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
  GameFolder folder_;
};

// The names of the sounds started, in order.
std::string played(ScriptHarness& h) {
  std::string out;
  for (const std::string& s : h.lines("sound")) {
    if (s.find("\tplay\t") == std::string::npos) continue;
    if (!out.empty()) out += " ";
    out += s.substr(s.find("play\t") + 5, s.rfind('\t') - s.find("play\t") - 5);
  }
  return out;
}

TEST_F(Waits, HowLongEachWaitLasts) {
  struct Case {
    const char* name;
    const char* define;
    const char* body;  // ends with gettimer %0
    const char* tape;
    int atLeast, below;  // the time %0 holds
    const char* sounds;  // the click sounds played, in order
  } cases[] = {
      {"a click ends a click wait", "", "resettimer\nclick\ngettimer %0", "sleep 500\nclick 5 5", 500, 520, "c.wav"},
      {"auto mode waits automode_time", "automode_time 300\n", "resettimer\nあ@\ngettimer %0", "menu 40019", 300, 340,
       "c.wav"},
      {"a click in auto mode only ends auto mode", "automode_time 300\n", "resettimer\nあ@\ngettimer %0",
       "menu 40019\nsleep 100\nclick 5 5\nsleep 400\nclick 5 5", 500, 520, "c.wav"},
      {"autoclick ignores clicks and right clicks", "", "autoclick 400\nresettimer\nclick\ngettimer %0",
       "sleep 50\nclick 5 5\nsleep 50\nrclick 5 5\nchar space", 400, 420, "c.wav"},
      {"a right click opens nothing during click", "", "resettimer\nclick\ngettimer %0",
       "sleep 100\nrclick 5 5\nsleep 200\nclick 5 5", 300, 320, "c.wav"},
      {"skip mode passes every wait silently", "", "resettimer\nあ@い\\\nう@\ngettimer %0", "menu 40006", 0, 60, ""},
      {"a click ends delay", "", "resettimer\ndelay 1000\ngettimer %0", "sleep 200\nclick 5 5", 200, 220, ""},
      {"a click does not end wait", "", "resettimer\nwait 1000\ngettimer %0", "sleep 200\nclick 5 5", 1000, 1010, ""},
      {"!d ends at a click, !w does not", "", "resettimer\n!d1000!w300\ngettimer %0", "sleep 200\nclick 5 5", 500, 530,
       ""},
      {"space and enter click", "", "resettimer\nclick\nclick\ngettimer %0", "sleep 100\nchar space\nsleep 100\nchar enter",
       200, 220, "c.wav c.wav"},
      {"a page wait plays the page sound", "", "resettimer\nあ\\\ngettimer %0", "sleep 100\nclick 5 5", 100, 130, "p.wav"},
      // Speed -1 follows the menu's setting: slow (40 ms a character; the menu is chosen during the
      // first character), then fast (none).
      {"the menu's slow speed", "", "textspeed -1\nresettimer\nあいうえお\ngettimer %0", "menu 40014", 160, 230, ""},
      {"the menu's fast speed", "", "textspeed -1\nresettimer\nあいうえお\ngettimer %0", "menu 40016", 0, 20, ""},
      {"!s sets the speed inside a line", "", "resettimer\n!s100あい!s0うえお\ngettimer %0", "", 200, 230, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptHarness h(c.tape);
    Outcome o = h.run(game(c.define, c.body));
    EXPECT_EQ(o.message, "");
    EXPECT_GE(h.num(0), c.atLeast);
    EXPECT_LT(h.num(0), c.below);
    EXPECT_EQ(played(h), c.sounds);
  }
}

// One click during the character delays shows the rest of the line up to its next wait at once; the
// text after the wait, and the next line, have their delays again.
// Auto mode lets a voice the script started end before it goes on, and waits automode_time as well; a
// click needs no voice to end. The voices are real WAVE files, played by the mixer on the virtual clock;
// the click sound, a WAVE too, follows the voice.
TEST_F(Waits, AutoModeLetsAVoiceEnd) {
  const WaveLayout layout{22050, 1, 8};
  folder_.write("long.wav", waveBytes(layout, 22050 * 3 / 2, sine(440, 22050)));  // 1500 ms
  folder_.write("short.wav", waveBytes(layout, 22050 / 5, sine(440, 22050)));     // 200 ms
  struct Case {
    const char* name;
    const char* play;  // the command and the voice
    const char* tape;
    int atLeast, below;  // how long the text's wait lasted
  } cases[] = {
      {"a voice longer than automode_time", "wave \"long.wav\"", "menu 40019", 1500, 1530},
      {"a voice shorter than automode_time", "wave \"short.wav\"", "menu 40019", 300, 340},
      {"a looping voice stopped by a click", "waveloop \"short.wav\"", "menu 40019\nsleep 800\nclick 5 5\nsleep 100\nclick 5 5",
       900, 920},
      {"without auto mode a click ends it", "wave \"long.wav\"", "sleep 400\nclick 5 5", 400, 420},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptHarness h(c.tape);
    Outcome o = h.run(game("automode_time 300\n", std::string(c.play) + "\nresettimer\nあ@\ngettimer %0"));
    EXPECT_EQ(o.message, "");
    EXPECT_GE(h.num(0), c.atLeast);
    EXPECT_LT(h.num(0), c.below);
    const std::string voice(std::strchr(c.play, '"') + 1, std::strrchr(c.play, '"'));
    EXPECT_EQ(played(h), voice + " c.wav");
  }
}

TEST_F(Waits, AClickShowsTheTextUpToTheNextWait) {
  ScriptHarness h("sleep 150\nclick 5 5\nsleep 1000\nclick 5 5");
  h.run(game("", "textspeed 100\nresettimer\nあいうえお\ngettimer %0\nかき@くけ\ngettimer %1\nこさ\ngettimer %2"));
  EXPECT_GE(h.num(0), 150);
  EXPECT_LT(h.num(0), 170);  // not 500: the rest came at once
  // かき at once too (the instant lasts to the @), the click at 1150, then くけ with their delays.
  EXPECT_GE(h.num(1), 1150 + 200);
  EXPECT_LT(h.num(1), 1150 + 240);
  EXPECT_GE(h.num(2) - h.num(1), 200);  // a new line starts with delays again
}

TEST_F(Waits, TrapJumpsOnAClick) {
  ScriptHarness h("sleep 100\nclick 5 5");
  h.run(game("", "trap *caught\n*loop\nwait 10\ngoto *loop\n*caught\nmov %0, 1\ntrap off"));
  EXPECT_EQ(h.num(0), 1);
  EXPECT_TRUE(h.script().trapLabel.empty());

  struct Bad {
    const char* body;
    const char* title;
    const char* message;
  } bad[] = {
      {"trap 5", "エラー", "trap命令のパラメータは、offもしくは*ラベル名です。"},
      {"trap onward", "エラー", "trap命令のパラメータは、offもしくは*ラベル名です。"},
      {"setcursor 2, \"x.bmp\", 0, 0", "エラー", "カーソルは０（通常）と１（クリック消去用）です。"},
      {"clickpos $0, %1", "構文エラー", "clickposの第一引数は数字変数です。"},
      {"clickpos %0, 1", "構文エラー", "clickposの第ニ引数は数字変数です。"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.body);
    ScriptHarness e;
    Outcome o = e.run(game("", b.body));
    EXPECT_EQ(o.title, b.title);
    EXPECT_EQ(o.message, b.message);
  }
}

TEST_F(Waits, ClickposTakesWhereTheClickWas) {
  ScriptHarness h("sleep 100\nclick 123 45");
  h.run(game("", "clickpos %3, %4"));
  EXPECT_EQ(h.num(3), 123);
  EXPECT_EQ(h.num(4), 45);
}

// Cells of 16 x 16 told apart by how many rows they light: 12, 9 and 6.
Surface cursorCells() {
  Surface s;
  s.create(48, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x) {
      const int cell = x / 16, cx = x % 16;
      setPixel(s, x, y, cx >= 2 && cx < 14 && y >= 2 && y < 14 - cell * 3 ? 0xff00ff : 0);
    }
  return s;
}

int cellShown(const Surface& window) {
  int lit = 0;
  for (int y = 100; y < 116; ++y) lit += pixelAt(window, 108, y) == 0xff00ff;
  return lit == 12 ? 0 : lit == 9 ? 1 : lit == 6 ? 2 : -1;
}

// A cursor going back and forth over three cells, and one of a single cell, which is shown although
// it never advances.
TEST_F(Waits, TheCursorsCells) {
  folder_.addPicture("cur.bmp", cursorCells());
  {
    ScriptHarness h("sleep 2000\nclick 5 5");
    for (uint32_t t = 0; t < 2000; t += 20) h.snapshotAt(t);
    h.run(game("", "abssetcursor 0, \":l/3,100,2;cur.bmp\", 100, 100\nあ@"));
    std::vector<int> order;
    for (uint32_t t = 0; t < 2000; t += 20)
      if (const auto* shot = h.snapshot(t)) {
        const int cell = cellShown(surfaceOf(*shot));
        if (cell >= 0 && (order.empty() || order.back() != cell)) order.push_back(cell);
      }
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 6), (std::vector<int>{1, 2, 1, 0, 1, 2}));
    EXPECT_EQ(cellShown(h.windowPicture()), -1);  // the wait put back what was under the cursor
  }
  {
    ScriptHarness h("sleep 500\nclick 5 5");
    h.snapshotAt(400);
    h.run(game("", "abssetcursor 1, \"cur.bmp\", 100, 100\nあ\\"));
    ASSERT_TRUE(h.snapshot(400));
    EXPECT_NE(cellShown(surfaceOf(*h.snapshot(400))), -1);
  }
}

// Skip mode through 100 pages shows the screen at most once a frame of the clock, not at every page
// and character; the page where skipping ends (a wait that really waits) shows as it would have
// without skipping.
TEST_F(Waits, SkipModeShowsTheScreenOnceAFrame) {
  std::string pages;
  for (int i = 0; i < 100; ++i) pages += "いろはにほへと@\nちりぬるを\\\n";
  const std::string last = "おわり\nwait 3000";
  ScriptHarness skipped("menu 40006");
  skipped.snapshotAt(2500);
  ASSERT_EQ(skipped.run(game("", pages + last)).message, "");
  ScriptHarness read;
  read.snapshotAt(2500);
  ASSERT_EQ(read.run(game("", last)).message, "");
  ASSERT_TRUE(skipped.snapshot(2500) && read.snapshot(2500));
  EXPECT_TRUE(surfaceOf(*skipped.snapshot(2500)).bits == surfaceOf(*read.snapshot(2500)).bits);
  // The skip took the time the first run took more: a present a frame at most in it, and one each
  // for the window's first showing and the page it stopped at.
  const uint32_t skipping = skipped.now() - read.now();
  ASSERT_GT(skipping, 100u);
  EXPECT_LE(skipped.presents() - read.presents(), static_cast<int>(skipping / kSkipFrameMs) + 2);
}

}  // namespace
}  // namespace zorv::testing
