// The system menu driven by tapes on the headless engine: what a right click opens in each mode, the
// right-click menu's functions and the yes/no box's answers, `systemcall`, `rmode`, `roff` and the
// `click` command, the commands' mistakes, and the menu bar entries a game takes away.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/host/lifecycle.h"
#include "engine/host/menu.h"
#include "engine/script/label_table.h"
#include "engine/system/system_menu.h"
#include "tests/media/sound_fixtures.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

// Six entries of at most 16 bytes: the items span x = 216..423, item i y = 156 + 28i .. 183 + 28i.
// The yes/no box: "はい" x = 216..293, "いいえ" x = 372..449, both y = 268..295.
const std::string kMenu =
    "rmenu \"ウィンドウを消す\",windowerase,\"回想\",lookback,\"セーブ\",save,\"ロード\",load,"
    "\"スキップ\",skip,\"最初に戻る\",reset\n";
constexpr const char* kErase = "click 300 170\n";
constexpr const char* kLookback = "click 300 198\n";
constexpr const char* kSave = "click 300 226\n";
constexpr const char* kLoad = "click 300 254\n";
constexpr const char* kSkip = "click 300 282\n";
constexpr const char* kReset = "click 300 310\n";
constexpr const char* kYes = "click 240 280\n";
constexpr const char* kNo = "click 400 280\n";
// Events of the reader at the page's wait, each a while after the last.
constexpr const char* kRight = "sleep 300\nrclick 600 400\n";
constexpr const char* kClick = "sleep 300\nclick 600 400\n";

// Each run of the game block counts itself in %200 (the reset clears only the local variables);
// %1 says the wait after the first text was passed.
std::string game(const std::string& define, const std::string& body) {
  return "*define\n" + define + "game\n*start\ninc %200\nbg #305070,1\n" + body + "\nend\n";
}
const std::string kPage = "あいう@\nmov %1,1";

class SystemMenu : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(requireIpaFonts()); }
  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
};

TEST_F(SystemMenu, WhatTheReaderGets) {
  const std::string s = kRight;
  struct Case {
    const char* name;
    std::string define, body, tape;
    int runs, passed;  // %200, %1 at the end
  } cases[] = {
      // The right-click menu's reset and its answers.
      {"reset, yes: the game starts again", kMenu, kPage, s + kReset + kYes, 2, 0},
      {"reset, no: the menu again, cancelled: the wait goes on", kMenu, kPage, s + kReset + kNo + kRight + kClick, 1, 1},
      {"reset, no, then reset, yes", kMenu, kPage, s + kReset + kNo + kReset + kYes, 2, 0},
      {"reset, the box cancelled by a right click: the menu again", kMenu, kPage,
       s + kReset + kRight + kReset + kYes, 2, 0},
      {"reset, the box cancelled by escape", kMenu, kPage,
       s + kReset + "key escape down\nkey escape up\n" + kRight + kClick, 1, 1},
      {"right takes yes first", kMenu, kPage, s + kReset + "key right down\nchar enter\n", 2, 0},
      {"right twice takes no", kMenu, kPage, s + kReset + "key right down\nkey right down\nchar enter\n" + kRight + kClick,
       1, 1},
      {"left takes no first", kMenu, kPage, s + kReset + "key left down\nchar enter\n" + kRight + kClick, 1, 1},
      {"down and up move like right and left", kMenu, kPage, s + kReset + "key down down\nkey up down\nchar enter\n" +
       kRight + kClick, 1, 1},
      {"enter with nothing highlighted answers nothing", kMenu, kPage, s + kReset + "char enter\n" + kYes, 2, 0},
      {"a click between the buttons answers nothing", kMenu, kPage, s + kReset + "click 330 280\n" + kYes, 2, 0},
      {"a click above the buttons answers nothing", kMenu, kPage, s + kReset + "click 240 266\n" + kYes, 2, 0},
      // The other entries give the page back and the wait goes on.
      {"the menu cancelled by a right click", kMenu, kPage, s + kRight + kClick, 1, 1},
      {"the menu cancelled by escape", kMenu, kPage, s + "key escape down\nkey escape up\n" + kClick, 1, 1},
      {"save, the slot menu cancelled", kMenu, kPage, s + kSave + kRight + kClick, 1, 1},
      {"load, the slot menu cancelled", kMenu, kPage, s + kLoad + kRight + kClick, 1, 1},
      {"lookback with no page yet", kMenu, kPage, s + kLookback + kClick, 1, 1},
      {"window erase: the first click only brings the window back", kMenu, kPage, s + kErase + kClick, 1, 0},
      {"window erase, then the wait's own click", kMenu, kPage, s + kErase + kClick + kClick, 1, 1},
      {"window erase ended by a right click", kMenu, kPage, s + kErase + kRight + kClick, 1, 1},
      {"skip runs through the waits", kMenu, "あ@\nい@\nう@\nmov %1,1", s + kSkip, 1, 1},
      // A plain right click, and where it does nothing.
      {"no rmenu: the window goes until the next click", "", kPage, s + kClick, 1, 0},
      {"no rmenu: the click after that one passes the wait", "", kPage, s + kClick + kClick, 1, 1},
      {"roff: nothing opens", "roff\n", kPage, s + kClick, 1, 1},
      {"rlookback with no page: nothing opens", "rlookback\n", kPage, s + kClick, 1, 1},
      {"rmode 0: nothing opens", kMenu, "rmode 0\n" + kPage, s + kClick, 1, 1},
      {"rmode 1 again: the menu opens", kMenu, "rmode 0\nrmode 1\n" + kPage, s + kReset + kYes, 2, 0},
      {"the click command opens nothing", kMenu, "click\nmov %1,1", s + kClick, 1, 1},
      {"clickpos opens nothing", kMenu, "clickpos %5,%6\nmov %1,1", s + kClick, 1, 1},
      {"after the click command the right click opens the menu again", kMenu, "click\n" + kPage,
       "sleep 300\nclick 600 400\n" + s + kReset + kYes, 2, 0},
      // Calls from the script.
      {"systemcall windowerase waits for a click", "", "systemcall windowerase\nmov %1,1", "", 1, 0},
      {"systemcall windowerase ends at a click", "", "systemcall windowerase\nmov %1,1", kClick, 1, 1},
      {"systemcall works while rmode is 0", "", "rmode 0\nsystemcall windowerase\nmov %1,1", "", 1, 0},
      {"systemcall keeps its function in the lookback mode", "rlookback\n", "systemcall windowerase\nmov %1,1", "", 1, 0},
      {"systemcall reset, yes", "", "systemcall reset\nmov %1,1", kYes, 2, 0},
      {"systemcall reset, no: back to the script", "", "systemcall reset\nmov %1,1", kNo, 1, 1},
      {"systemcall reset, cancelled: back to the script", "", "systemcall reset\nmov %1,1", kRight, 1, 1},
      {"systemcall skip", "", "systemcall skip\nあ@\nい@\nmov %1,1", "", 1, 1},
      {"systemcall save, the slot menu cancelled", "", "systemcall save\nmov %1,1", kRight, 1, 1},
      {"systemcall lookback with no page", "", "systemcall lookback\nmov %1,1", "", 1, 1},
      // Choices.
      {"a right click in a choice opens the menu; cancelled, the choice goes on", kMenu,
       "select \"あ\",*a,\"い\",*b\n*a\nmov %1,1\nend\n*b\nmov %1,2", s + kRight + "click 20 50\n", 1, 2},
      {"a reset from the menu ends a choice", kMenu, "select \"あ\",*a,\"い\",*b\n*a\n*b\nmov %1,1",
       s + kReset + kYes, 2, 0},
      {"no rmenu: a right click in a choice erases the window; the click after it chooses", "",
       "select \"あ\",*a,\"い\",*b\n*a\nmov %1,1\nend\n*b\nmov %1,2", s + kClick + "click 20 50\n", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptHarness h(c.tape, 1000);
    const Outcome o = h.run(game(c.define, c.body));
    EXPECT_EQ(o.title + o.message, "");
    EXPECT_EQ(h.num(200), c.runs);
    EXPECT_EQ(h.num(1), c.passed);
    EXPECT_FALSE(h.engine().system.choices.menuMode);
  }
}

TEST_F(SystemMenu, TheResetStopsTheMusicAndResetsRmode) {
  GameFolder folder;
  folder.write("loop.wav", waveBytes({}, 44100, sine(440, 44100)));
  ScriptHarness h(std::string("sleep 300\n") + kYes + kRight + kReset + kYes, 1000);
  const Outcome o =
      h.run(game(kMenu, "waveloop \"loop.wav\"\nif %200 == 1 rmode 0\nif %200 == 1 systemcall reset\n" + kPage));
  EXPECT_EQ(o.title + o.message, "");
  // The first run turned the right click off and reset from the script; the reset turned it on again,
  // so the second run's right click opened the menu and reset once more.
  EXPECT_EQ(h.num(200), 3);
  EXPECT_EQ(*h.engine().system.systemMenu.rightClickEnabled, 1);
  // Each reset stopped the loop as a loop no more, so nothing could start it again; the end of the
  // program stops the third run's loop as it stands.
  std::vector<std::string> stops;
  for (const std::string& line : h.lines("sound"))
    if (line.find("\tstop\t") != std::string::npos) stops.push_back(line);
  EXPECT_EQ(stops, (std::vector<std::string>{"wave\tstop\tloop.wav\t0", "wave\tstop\tloop.wav\t0",
                                             "wave\tstop\tloop.wav\t1"}));
}

TEST_F(SystemMenu, TheSoundsOfTheBox) {
  GameFolder folder;
  for (const char* name : {"op", "ca", "mv", "de", "re", "ye", "no"})
    folder.write(std::string(name) + ".wav", waveBytes({}, 441, sine(440, 44100)));
  const std::string calls = "systemcall reset\nsystemcall reset\nsystemcall reset\nmov %1,1";
  // Onto "はい", onto "いいえ", cancelled; a click on "いいえ"; a click on "はい".
  ScriptHarness h("move 240 280\nmove 430 280\nrclick 600 400\nclick 430 280\nclick 240 280", 1000);
  const Outcome o = h.run(game(
      "menuselectvoice \"op.wav\",\"ca.wav\",\"mv.wav\",\"de.wav\",\"re.wav\",\"ye.wav\",\"no.wav\"\n", calls));
  EXPECT_EQ(o.title + o.message, "");
  EXPECT_EQ(h.num(200), 2);
  std::string played;
  for (const std::string& line : h.lines("sound"))
    if (line.find("\tplay\t") != std::string::npos) played += line.substr(line.find("play\t") + 5, 2) + " ";
  // The last box is the second run's first call, waiting for an answer at the end.
  EXPECT_EQ(played, "op mv mv ca op mv no op mv ye op ");
}

// The save and load functions over a stand-in for the slot files, which notes each call in the
// engine's transcript. Its slot menu takes its answers in turn from %250, %251, ... (a slot index, -1
// for a cancelled menu); reading a slot moves the script to *loaded, except slot 9, which cannot be
// read.
int standInMenu(Engine& e, SlotMenuKind kind) {
  e.platform.transcript().note("slot-menu", {kind == SlotMenuKind::Save ? "save" : "load"});
  const int32_t answer = e.script.vars.num(250);
  for (int32_t i = 250; i < 259; ++i) e.script.vars.setNum(i, e.script.vars.num(i + 1));
  return answer;
}
std::string standInLabel(Engine&, int slot) { return "slot" + std::to_string(slot + 1); }
bool standInWrite(Engine& e, int n) {
  e.platform.transcript().note("slot-write", {std::to_string(n)});
  return true;
}
bool standInRead(Engine& e, int n) {
  e.platform.transcript().note("slot-read", {std::to_string(n)});
  if (n == 9) return false;
  jumpToLabel(e, "loaded");
  return true;
}

TEST_F(SystemMenu, SavingAndLoading) {
  const std::string answers = "mov %250,2\nmov %251,4\nmov %252,-1\n";
  const std::string choice = "select \"あ\",*a,\"い\",*a\n*a\nmov %1,1";
  const std::string s = kRight;
  struct Case {
    const char* name;
    std::string define, body, tape;
    std::vector<std::string> calls;  // the stand-in's notes, "slot-menu save" and the like
    int passed;                      // %1 at the end: 1 the wait or choice passed, 2 the loaded place
  } cases[] = {
      {"save, slot 3, yes: written, the page back", kMenu + answers, kPage, s + kSave + kYes + kClick,
       {"slot-menu save", "slot-write 3"}, 1},
      {"save, no: the slot menu again; slot 5, yes", kMenu + answers, kPage, s + kSave + kNo + kYes + kClick,
       {"slot-menu save", "slot-menu save", "slot-write 5"}, 1},
      {"save, no, no: the slot menu a third time, cancelled", kMenu + answers, kPage, s + kSave + kNo + kNo + kClick,
       {"slot-menu save", "slot-menu save", "slot-menu save"}, 1},
      {"save, the box cancelled: the slot menu again", kMenu + answers, kPage, s + kSave + kRight + kYes + kClick,
       {"slot-menu save", "slot-menu save", "slot-write 5"}, 1},
      {"load, yes: the game goes on where it was loaded", kMenu + answers, kPage, s + kLoad + kYes,
       {"slot-menu load", "slot-read 3"}, 2},
      {"load in a choice, yes: the choice ends", kMenu + answers, choice, s + kLoad + kYes,
       {"slot-menu load", "slot-read 3"}, 2},
      {"load, no, then cancelled: the page back", kMenu + answers, kPage, s + kLoad + kNo + kNo + kClick,
       {"slot-menu load", "slot-menu load", "slot-menu load"}, 1},
      {"load of a slot that cannot be read: nothing loaded", kMenu + "mov %250,8\n", kPage, s + kLoad + kYes + kClick,
       {"slot-menu load", "slot-read 9"}, 1},
      {"systemcall save", answers, "systemcall save\nmov %1,1", kYes, {"slot-menu save", "slot-write 3"}, 1},
      {"systemcall load", answers, "systemcall load\nmov %1,1", kYes, {"slot-menu load", "slot-read 3"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptHarness h(c.tape, 1000);
    SlotCalls& slots = h.engine().system.systemMenu.slots;
    slots = {standInMenu, standInLabel, standInWrite, standInRead};
    const Outcome o = h.run(game(c.define, c.body + "\nend\n*loaded\nmov %1,2"));
    EXPECT_EQ(o.title + o.message, "");
    std::vector<std::string> calls;
    for (const char* kind : {"slot-menu", "slot-write", "slot-read"})
      for (const std::string& line : h.lines(kind)) calls.push_back(std::string(kind) + " " + line);
    std::vector<std::string> want = c.calls;
    std::sort(want.begin(), want.end());
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, want);
    EXPECT_EQ(h.num(1), c.passed);
    EXPECT_EQ(h.num(200), 1);
    EXPECT_FALSE(h.engine().script.loadPerformed);
  }
}

TEST_F(SystemMenu, ABusyMenuOpensNoOther) {
  ScriptHarness h("", 1000);
  h.run(game(kMenu, ""));
  h.attempt([&] {
    h.engine().system.choices.menuMode = true;
    systemMenu(h.engine(), 4);  // a reset would wait for its answer
    EXPECT_TRUE(h.engine().system.choices.menuMode);
    h.engine().system.choices.menuMode = false;
  });
  EXPECT_FALSE(h.engine().script.resetRequested);
}

TEST_F(SystemMenu, MistakesEndTheProgram) {
  std::string many = "rmenu ";
  for (int i = 0; i < 51; ++i) many += std::string(i ? "," : "") + "\"あ\",save";
  struct Case {
    const char* name;
    std::string define, body, message;
  } cases[] = {
      {"an rmenu keyword that is no function", "rmenu \"あ\",save,\"い\",quit\n", "",
       "rmenu命令へのパラメータが間違っています。"},
      {"a systemcall keyword that is no function", "", "systemcall quit", "systemcall命令へのパラメータが間違っています。"},
      {"systemcall with no keyword", "", "systemcall", "systemcall命令へのパラメータが間違っています。"},
      {"menuselectcolor without #", "menuselectcolor #ffffff,aaaaaa,#555599\n", "",
       "menuselectcolorのパラメータが違います。"},
      {"more entries than a choice holds", many + "\n", "", "選択肢は50個までです。"},
      {"rmenu in the game block", "", "rmenu \"あ\",save", ""},
      {"systemcall in the define block", "systemcall reset\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptHarness h("", 1000);
    const Outcome o = h.run(game(c.define, c.body));
    EXPECT_TRUE(o.ended);
    if (!c.message.empty()) EXPECT_EQ(o.message, c.message);
    else EXPECT_NE(o.title, "");
  }
}

TEST_F(SystemMenu, TheCommandsSettings) {
  ScriptHarness h("", 1000);
  const Outcome o = h.run(game("rmenu \"あ\",save,\n  $1,\"Reset\"\nmenusetwindow 20,22,4,6,1,1,#102030\n", ""));
  EXPECT_EQ(o.title + o.message, "");
  const Engine& e = h.engine();
  const SystemMenuState& s = e.system.systemMenu;
  EXPECT_EQ(s.rightClickMode, RightClickMode::Menu);
  ASSERT_EQ(s.entryCount, 2);
  EXPECT_EQ(s.entries[0].function, SystemFunction::Save);
  EXPECT_EQ(s.entries[1].label, "");
  EXPECT_EQ(s.entries[1].function, SystemFunction::Reset);
  const MenuLook& m = e.system.choices.menu;
  EXPECT_EQ(std::vector<int32_t>({m.fontW, m.fontH, m.pitchX, m.pitchY, m.bold, m.shadow}),
            std::vector<int32_t>({20, 22, 24, 28, 1, 1}));
  EXPECT_EQ(m.tint, 0x102030u);

  // Without a colour the tint stays.
  for (const char* line : {"menusetwindow 20,22,4,6,0,0,\n", "menusetwindow 20,22,4,6,0,0\n",
                           "menusetwindow 20,22,4,6,0,0,0\n", "menusetwindow 20,22,4,6,0,0,\"none\"\n"}) {
    SCOPED_TRACE(line);
    ScriptHarness k("", 1000);
    const Outcome ko = k.run(game(line, ""));
    EXPECT_EQ(ko.title + ko.message, "");
    EXPECT_EQ(k.engine().system.choices.menu.tint, 0x999999u);
    EXPECT_EQ(k.engine().system.choices.menu.pitchY, 28);
  }

  // The menus' characters take the message window's limits: no pitch that overflows.
  ScriptHarness far("", 1000);
  const Outcome fo = far.run(game("menusetwindow 20,22,2147483647,6,0,0\n", ""));
  EXPECT_EQ(fo.title, "エラー");
  EXPECT_EQ(fo.message, "menusetwindowの値が範囲外です：pitch x 2147483667 is outside -32767..32767");
}

TEST_F(SystemMenu, KillmenuTakesAnEntryOffTheBar) {
  ScriptHarness h("", 1000);
  buildMenuBar(h.engine());
  const size_t before = h.platform().window().menuBar().entries().size();
  ASSERT_GT(before, 1u);
  const Outcome o = h.run(game("mode_ext\nkillmenu 0\nkillmenu 99\nkillmenu -1\n", ""));
  EXPECT_EQ(o.title + o.message, "");
  const auto& entries = h.platform().window().menuBar().entries();
  ASSERT_EQ(entries.size(), before - 1);
  // The screen popup went; the font popup that followed it is first now.
  EXPECT_EQ(utf8(entries[0].label), "フォント");
}

// The bar stays over a `definereset` while the define block runs again: its removals are made once.
TEST_F(SystemMenu, KillmenuAfterDefineresetRemovesNothingMore) {
  GameFolder folder;
  folder.write("0.txt", sjis("*define\nmode_ext\nkillmenu 0\nkillmenu 0\ngame\n*start\ndefinereset\n"));
  ScriptHarness h;
  Engine& e = h.engine();
  buildMenuBar(e);
  const size_t before = e.platform.window().menuBar().entries().size();
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    h.attempt([&] { startupSequence(e); });
    ASSERT_EQ(e.platform.window().menuBar().entries().size(), before - 2);
  }
  // The display popup, third on the bar, is first now.
  EXPECT_EQ(utf8(e.platform.window().menuBar().entries()[0].label), "表示形式");
}

}  // namespace
}  // namespace zorv::testing
