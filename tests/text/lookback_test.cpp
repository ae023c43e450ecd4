// The message history and the lookback screen on the engine, headless with a pinned font: which page
// the screen shows after each wheel turn, key and click, the oldest page dropped, the page being read
// restored on leaving, the sounds, and the define block's lookback commands.
#include <gtest/gtest.h>

#include <map>

#include "engine/text/lookback.h"
#include "engine/text/text_window.h"
#include "tests/graphics/pictures.h"
#include "tests/media/sound_fixtures.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

// The sounds are short real WAVE files, played by the mixer.
class Lookback : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
    for (const char* name : {"c.wav", "p.wav", "turn.wav", "no.wav"}) folder_.write(name, waveBytes({}, 441, sine(880, 44100)));
  }
  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
  GameFolder folder_;
};

// Names of the sounds played, in order, from the transcript's sound lines.
std::vector<std::string> soundsPlayed(ScriptHarness& h) {
  std::vector<std::string> names;
  for (const std::string& s : h.lines("sound")) {
    const size_t name = s.find("\tplay\t") == std::string::npos ? std::string::npos : s.find("play\t");
    if (name != std::string::npos) names.push_back(s.substr(name + 5, s.rfind('\t') - name - 5));
  }
  return names;
}

// Page k of the scenario below holds k line feeds and then 表 (whose trail byte is 0x5C), so the row
// on which the lookback colour shows is the page on screen; -1 when it shows nowhere, -2 on more
// than one row.
int rowShown(const platform::ClientImage& window) {
  int row = -1;
  for (int r = 0; r < 16; ++r) {
    bool lit = false;
    for (int y = 16 + 28 * r; y < 16 + 28 * r + 26 && !lit; ++y)
      for (int x = 8; x < 34 && !lit; ++x) {
        const uint32_t p = window.at(x, y);
        lit = (p >> 16) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) > 200;
      }
    if (lit) row = row == -1 ? r : -2;
  }
  return row;
}

// Eleven page waits, then a click wait on the twelfth page; the tape's events come 100 ms apart, and
// each moment below is looked at 50 ms after its event.
TEST_F(Lookback, PagesBackAndForthWithinTheTenKeptPages) {
  std::string body = "textspeed 0\n";
  for (int k = 0; k < 11; ++k) {
    for (int i = 0; i < k; ++i) body += "br\n";
    body += "表\\\n";
  }
  body += "今@\n";
  struct Step {
    const char* event;
    int row;  // the page the lookback shows afterwards; -1 the page being read
  };
  std::vector<Step> steps(11, Step{"click 5 240", -1});  // through the page waits
  const Step rest[] = {
      {"wheel up", 10},  // opens on the most recent completed page
      {"wheel up", 9}, {"wheel up", 8}, {"wheel up", 7}, {"wheel up", 6}, {"wheel up", 5},
      {"wheel up", 4}, {"wheel up", 3}, {"wheel up", 2}, {"wheel up", 1},
      {"wheel up", 1},  // page 0 went with the eleventh page wait
      {"key pagedown down", 2}, {"key down down", 3}, {"key right down", 4},
      {"key pageup down", 3}, {"key up down", 2}, {"key left down", 1}, {"key left down", 1},
      {"click 5 100", 1},  // the top third at the oldest page: nothing older
      {"click 5 400", 2},  // the bottom third: one newer
      {"click 5 240", 2},  // the middle third does nothing
      {"click 5 100", 1}, {"click 5 400", 2},
      {"wheel down", 3}, {"wheel down", 4}, {"wheel down", 5}, {"wheel down", 6},
      {"wheel down", 7}, {"wheel down", 8}, {"wheel down", 9}, {"wheel down", 10},
      {"click 5 400", 10},  // nothing newer than the most recent completed page
      {"wheel down", -1},   // past it: back to the page being read
      {"wheel up", 10},
      {"rclick 5 240", -1},  // a right click leaves too
  };
  steps.insert(steps.end(), std::begin(rest), std::end(rest));
  std::string tape;
  for (const Step& s : steps) tape += std::string("sleep 100\n") + s.event + "\n";
  tape += "sleep 100\nclick 5 240\n";

  ScriptHarness h(tape);
  const uint32_t reading = 100 * 11 + 50;
  for (size_t i = 0; i < steps.size(); ++i) h.snapshotAt(100 * static_cast<uint32_t>(i + 1) + 50);
  Outcome o = h.run("*define\nlookbackcolor #ff00ff\nlookbackvoice \"turn.wav\"\nclickvoice \"c.wav\",\"p.wav\"\ngame\n"
                    "*start\n" + body + "end\n");
  EXPECT_EQ(o.message, "");
  const platform::ClientImage* before = h.snapshot(reading);
  ASSERT_TRUE(before);
  int turns = 0;
  for (size_t i = 11; i < steps.size(); ++i) {
    SCOPED_TRACE(std::to_string(i) + ": " + steps[i].event);
    const platform::ClientImage* shot = h.snapshot(100 * static_cast<uint32_t>(i + 1) + 50);
    ASSERT_TRUE(shot);
    EXPECT_EQ(rowShown(*shot), steps[i].row);
    if (steps[i].row == -1) {
      EXPECT_EQ(firstDifference(surfaceOf(*shot), surfaceOf(*before)), "") << "the page being read comes back as it was";
    }
    if (steps[i].row >= 0 && steps[i - 1].row >= 0 && steps[i].row != steps[i - 1].row) ++turns;
  }
  EXPECT_EQ(turns, 26);
  std::map<std::string, int> counts;
  for (const std::string& s : soundsPlayed(h)) ++counts[s];
  EXPECT_EQ(counts["turn.wav"], turns) << "one page sound for each page turned, none at either end";
  EXPECT_EQ(counts["p.wav"], 11);
}

TEST_F(Lookback, WithNoCompletedPageOnlyTheRefusalSoundPlays) {
  ScriptHarness h("sleep 100\nwheel up\nsleep 100\nclick 5 5");
  h.snapshotAt(50);
  h.snapshotAt(150);
  h.run("*define\nmenuselectvoice \"o\",\"c\",\"m\",\"d\",\"no.wav\",\"y\",\"n\"\nlookbackvoice \"turn.wav\"\ngame\n"
        "*start\ntextspeed 0\n今@\nend\n");
  EXPECT_EQ(soundsPlayed(h), std::vector<std::string>{"no.wav"});
  ASSERT_TRUE(h.snapshot(50) && h.snapshot(150));
  EXPECT_EQ(firstDifference(surfaceOf(*h.snapshot(50)), surfaceOf(*h.snapshot(150))), "");
}

// The wheel in a wait without a cursor (`click`, a script's own screen) leaves the screen alone.
TEST_F(Lookback, TheWheelInAPlainClickOpensNothing) {
  ScriptHarness h("sleep 100\nwheel up\nsleep 100\nclick 5 5");
  h.snapshotAt(50);
  h.snapshotAt(150);
  h.run("*define\nlookbackcolor #ff00ff\ngame\n*start\ntextspeed 0\n表\\\ntextoff\nclick\nend\n");
  ASSERT_TRUE(h.snapshot(50) && h.snapshot(150));
  EXPECT_EQ(firstDifference(surfaceOf(*h.snapshot(50)), surfaceOf(*h.snapshot(150))), "");
}

// Where the game turned the reader's menu off (`roff`, `rmode 0`), the wheel opens no lookback and
// pages nothing: the screen stays the page being read.
TEST_F(Lookback, TheWheelReachesNothingWhereTheMenuIsOff) {
  const std::pair<const char*, const char*> offs[] = {{"roff\n", ""}, {"", "rmode 0\n"}};
  for (const auto& [define, body] : offs) {
    SCOPED_TRACE(std::string(define) + body);
    std::string tape = "sleep 100\nclick 5 240\nsleep 100\nclick 5 240\nsleep 100\nclick 5 240\n";
    for (const char* turn : {"up", "up", "up", "up", "down", "down", "down", "down"})
      tape += std::string("sleep 100\nwheel ") + turn + "\n";
    tape += "sleep 100\nclick 5 240\n";
    ScriptHarness h(tape);
    for (uint32_t k = 3; k <= 11; ++k) h.snapshotAt(100 * k + 50);
    Outcome o = h.run(std::string("*define\nlookbackcolor #ff00ff\n") + define + "game\n*start\n" + body +
                      "textspeed 0\n表\\\n表\\\n表\\\n今@\nend\n");
    EXPECT_EQ(o.message, "");
    const platform::ClientImage* reading = h.snapshot(350);
    ASSERT_TRUE(reading);
    for (uint32_t k = 4; k <= 11; ++k) {
      const platform::ClientImage* shot = h.snapshot(100 * k + 50);
      ASSERT_TRUE(shot);
      EXPECT_EQ(firstDifference(surfaceOf(*shot), surfaceOf(*reading)), "") << "after wheel turn " << k - 3;
    }
  }
}

// Page ends are found by stepping over whole cells: a trail byte 0x5C is no page end, and neither is
// the second byte of a cell that began with a half-width character.
TEST_F(Lookback, PageEndsAreFoundOverWholeCells) {
  ScriptHarness h("menu 40006");  // skip mode: the page waits pass by themselves
  // 表 and ソ end in 0x5C; "A表" is drawn as the cell A + 0x95, and then 0x5C is a page wait.
  Outcome o = h.run("*define\ngame\n*start\ntextspeed 0\n表示ソ\\\nいA表ソ\nあ\\\nend\n");
  EXPECT_EQ(o.message, "");
  const LookbackBuffer& lb = h.engine().text.lookback;
  EXPECT_EQ(lb.pages(), 3);
  EXPECT_EQ(lookbackPage(lb, 0), sjis("表示ソ"));
  EXPECT_EQ(lookbackPage(lb, 1), sjis("い") + "A\x95");
  EXPECT_EQ(lookbackPage(lb, 2), sjis("ソ\nあ"));  // the drawer went on after the page wait with ソ
  EXPECT_EQ(lookbackPage(lb, 3), "");
}

TEST_F(Lookback, TheEleventhPageEndDropsTheOldestPageWhole) {
  ScriptHarness h("menu 40006");
  // Page k: ソ and k times 表, so that each page differs from the others.
  auto page = [](int k) {
    std::string p = "ソ";
    for (int i = 0; i < k; ++i) p += "表";
    return p;
  };
  std::string body = "textspeed 0\n";
  for (int k = 0; k < 11; ++k) body += page(k) + "\\\n";
  h.run("*define\ngame\n*start\n" + body + "end\n");
  const LookbackBuffer& lb = h.engine().text.lookback;
  EXPECT_EQ(lb.pages(), 10);
  for (int k = 1; k < 11; ++k) EXPECT_EQ(lookbackPage(lb, k - 1), sjis(page(k))) << k;
}

// A history restored from a save file may hold anything: a lone lead byte, a page count that does
// not match its page ends, a NUL, more lines or cells than the window holds. The lookback pages
// through it, draws nothing outside the window and leaves as always.
TEST_F(Lookback, AnyRestoredHistoryIsShownSafely) {
  const std::string manyLines = std::string(40, '\n') + sjis("あ");
  std::string longLine;
  for (int i = 0; i < 200; ++i) longLine += sjis("い");
  struct Case {
    const char* name;
    std::string text;
    int32_t pages;
    bool shown;
    bool wildWindow = false;  // the window's corners and geometry far outside the screen
  } cases[] = {
      {"a lone lead byte", sjis("あ\\") + "\x82", 1, true},
      {"fewer page ends than pages", sjis("あ\\い\\"), 10, true},
      {"more page ends than pages", sjis("あ\\い\\う\\え\\"), 2, true},
      {"a NUL inside", sjis("あ") + std::string(1, '\0') + sjis("い\\"), 1, true},
      {"lines past the window", manyLines + "\\", 1, true},
      {"cells past the window", longLine + "\\", 1, true},
      {"garbage bytes", std::string("\xff\x0a\x5c\x00\x81\x5c\x5c\x0a\xe0", 9), 300, true},
      {"a negative page count", sjis("あ\\"), -3, false},
      {"a window far outside the screen", sjis("あい\nう\\え\\"), 2, true, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptHarness h("sleep 1000\nwheel up\nkey pageup down\nkey up down\nclick 5 5\nwheel down\nkey down down\n"
                    "click 5 140\nwheel down\nwheel down\nwheel up\nrclick 5 5");
    h.run("*define\nlookbackcolor #ff00ff\ngame\n*start\n"
          "setwindow 8,16,10,4,26,26,0,2,0,1,1,#999999,0,0,300,140\nend\n");
    Engine& e = h.engine();
    e.text.lookback.assign(c.text, c.pages);
    if (c.wildWindow) {
      TextWindow& w = e.text.window.edit();
      w.x1 = INT32_MIN;
      w.y1 = -5;
      w.x2 = INT32_MAX;
      w.y2 = INT32_MAX;
      w.originX = INT32_MAX - 10;
      w.pitchX = w.pitchY = INT32_MAX;
    }
    const uint32_t open = h.now() + 500;  // the newest page is on the screen, the tape not begun
    h.snapshotAt(open);
    bool shown = false;
    Outcome o = h.attempt([&] { shown = showLookback(e); });
    EXPECT_FALSE(o.ended) << o.message;
    EXPECT_EQ(shown, c.shown);
    if (!c.shown) continue;
    const platform::ClientImage* shot = h.snapshot(open);
    ASSERT_TRUE(shot);
    int outside = 0, inside = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) ((x > 300 || y > 140) ? outside : inside) += shot->at(x, y) == 0xff00ff;
    EXPECT_EQ(outside, 0);
    if (c.name == std::string("cells past the window")) {
      EXPECT_GT(inside, 0) << "the cells that fit are drawn";
    }
  }
}

// A button lights only when the pointer moves over its third of the window: opened with the pointer
// already in the top third, the up button is drawn off and a click there without a move turns no
// page; after a move it is lit and the click turns.
TEST_F(Lookback, AButtonLightsOnlyOnAMove) {
  const std::pair<const char*, uint32_t> buttons[4] = {
      {"uon.bmp", 0xff0000}, {"uoff.bmp", 0x00ff00}, {"don.bmp", 0x0000ff}, {"doff.bmp", 0xffff00}};
  for (const auto& [name, rgb] : buttons) folder_.addPicture(name, solidPicture(20, 10, rgb));
  ScriptHarness h("sleep 100\nclick 5 240\nsleep 100\nclick 5 240\nsleep 100\nmove 5 20\nsleep 100\nwheel up\n"
                  "sleep 100\ndown 5 20\nup 5 20\nsleep 100\nmove 5 21\nsleep 100\ndown 5 21\nup 5 21\n"
                  "sleep 100\nrclick 5 21\nsleep 100\nclick 5 240");
  for (uint32_t t : {450u, 550u, 650u, 750u}) h.snapshotAt(t);
  Outcome o = h.run("*define\nlookbackbutton \":c;uon.bmp\",\":c;uoff.bmp\",\":c;don.bmp\",\":c;doff.bmp\"\ngame\n*start\n"
                    "setwindow 8,16,10,4,26,26,0,2,0,1,1,#999999,0,0,300,140\ntextspeed 0\n"
                    "表\\\nbr\n表\\\n今@\nend\n");
  EXPECT_EQ(o.message, "");
  const platform::ClientImage *opened = h.snapshot(450), *clicked = h.snapshot(550), *moved = h.snapshot(650),
                              *turned = h.snapshot(750);
  ASSERT_TRUE(opened && clicked && moved && turned);
  // The up button stands at the window's top-right corner (x2 - 20, y1).
  EXPECT_EQ(opened->at(285, 5), 0x00ff00u) << "off when the lookback opens";
  EXPECT_EQ(firstDifference(surfaceOf(*clicked), surfaceOf(*opened)), "") << "a click without a move turns nothing";
  EXPECT_EQ(moved->at(285, 5), 0xff0000u) << "lit after the move";
  EXPECT_NE(firstDifference(surfaceOf(*turned), surfaceOf(*moved)), "") << "the click turned the page";
}

TEST_F(Lookback, TheDefineBlocksCommands) {
  GameFolder folder;
  const int widths[4] = {12, 14, 16, 18};
  const char* names[4] = {"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
  for (int i = 0; i < 4; ++i) {
    Surface s;
    s.create(widths[i], 10);
    folder.addPicture(names[i], s);
  }
  {
    ScriptHarness h;
    h.run("*define\nlookbackbutton \"a.bmp\",\"b.bmp\",\"c.bmp\",\"d.bmp\"\nlookbackcolor #123456\n"
          "lookbackvoice \"v.wav\"\ngame\n*start\nend\n");
    const LookbackLook& look = h.engine().text.lookbackLook;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(look.buttons[static_cast<size_t>(i)].width, widths[i]);
    EXPECT_EQ(look.colour, (Rgb{0x12, 0x34, 0x56}));
    EXPECT_EQ(look.pageSound, "v.wav");
  }
  {
    // Without `lookbackbutton` the engine's own files, blank when the game has none.
    ScriptHarness h;
    h.run("*define\ngame\n*start\nend\n");
    const LookbackLook& look = h.engine().text.lookbackLook;
    EXPECT_EQ(look.buttons[kUpOn].width, 1);
    EXPECT_EQ(look.colour, (Rgb{255, 255, 64}));
  }
  const std::pair<const char*, const char*> bad[] = {
      {"lookbackcolor ff00ff", "lookbackcolorのパラメータは#rrggbbの色指定です。"},
      {"lookbackbutton \"a.bmp\",\"b.bmp\",\"c.bmp\",\"none.bmp\"", "ファイルnone.bmpを開けません。"},
  };
  for (const auto& [line, message] : bad) {
    SCOPED_TRACE(line);
    ScriptHarness h;
    Outcome o = h.run(std::string("*define\n") + line + "\ngame\n*start\nend\n");
    EXPECT_EQ(o.message, message);
  }
}

}  // namespace
}  // namespace zorv::testing
