// The text choices driven by tapes on the headless engine: which item a click or a key takes, where
// the items lie (also over two lines), empty items, the subroutine and variable forms, the sounds,
// the errors, and the menu mode of the choice list.
#include <gtest/gtest.h>

#include "engine/system/choice_list.h"
#include "tests/media/sound_fixtures.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

// The default window: cells of 26 x 28 pixels from (8, 16), so row r of the items spans
// y = 16 + 28r .. 43 + 28r, and an item of n cells x = 9 .. 8 + 26n.
std::string game(const std::string& define, const std::string& body) {
  return "*define\n" + define + "game\n*start\n" + body +
         "\nend\n*a\nmov %0,1\nreturn\n*b\nmov %0,2\nreturn\n*c\nmov %0,3\nreturn\n";
}

class Choices : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(requireIpaFonts()); }
  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
};

TEST_F(Choices, WhatTheReaderTakes) {
  // `select` jumps to *a, *b or *c, which set %0 to 1, 2 or 3 and `return` into the `end` of a
  // game that ran `gosub` first; `selnum` stores the index itself.
  const std::string pick = "gosub *pick\nend\n*pick\n";
  struct Case {
    const char* name;
    std::string define, body;
    const char* tape;
    int want;
  } cases[] = {
      {"a click takes the item under the pointer", "", pick + "select \"はい\",*a,\"いいえ\",*b", "click 20 50", 2},
      {"a click outside takes nothing, not even the item highlighted before", "",
       pick + "select \"はい\",*a,\"いいえ\",*b", "move 20 50\nclick 300 300\nclick 20 20", 1},
      {"the item's right edge is inside, its left edge is not", "", pick + "select \"はい\",*a,\"いいえ\",*b",
       "click 8 20\nclick 86 50", 2},
      {"operands go on over the following lines", "", pick + "select \"あ\",*a,\n  \"い\", *b,\n  \"う\",*c",
       "click 20 80", 3},
      {"an empty item is left out with its label", "", pick + "select \"あ\",*a,$1,*b,\"う\",*c", "click 20 50", 3},
      {"the items start at the text cursor", "", pick + "あいう\nえお\nselect \"あ\",*a,\"い\",*b",
       "sleep 500\nclick 20 100", 2},
      {"an item over two lines is hit on its first line", "",
       pick + "setwindow 8,16,4,16,26,26,0,2,0,1,1,#999999,0,0,639,479\nselect \"あいうえおか\",*a,\"き\",*b",
       "click 100 20", 1},
      {"an item over two lines is hit on its second line", "",
       pick + "setwindow 8,16,4,16,26,26,0,2,0,1,1,#999999,0,0,639,479\nselect \"あいうえおか\",*a,\"き\",*b",
       "click 20 50\nclick 20 80", 1},
      {"the item after a wrapped one starts below it", "",
       pick + "setwindow 8,16,4,16,26,26,0,2,0,1,1,#999999,0,0,639,479\nselect \"あいうえおか\",*a,\"き\",*b",
       "click 20 80", 2},
      {"a right click that opens nothing goes on choosing", "roff\n", pick + "select \"あ\",*a,\"い\",*b", "rclick 20 50\nclick 20 20", 1},
      {"enter with nothing highlighted takes nothing", "", pick + "select \"あ\",*a,\"い\",*b",
       "char enter\nclick 20 50", 2},
      {"down highlights the first item, enter takes it", "", pick + "select \"あ\",*a,\"い\",*b",
       "key down down\nkey down up\nchar enter", 1},
      {"down twice, then space", "", pick + "select \"あ\",*a,\"い\",*b,\"う\",*c",
       "key down down\nkey down down\nchar space", 2},
      {"up highlights the last item", "", pick + "select \"あ\",*a,\"い\",*b,\"う\",*c", "key up down\nchar enter", 3},
      {"down wraps round past the last item", "", pick + "select \"あ\",*a,\"い\",*b",
       "key down down\nkey down down\nkey down down\nchar enter", 1},
      {"a mouse move takes the highlight back", "", pick + "select \"あ\",*a,\"い\",*b,\"う\",*c",
       "key down down\nmove 20 80\nchar enter", 3},
      {"a mouse move away drops the keys' highlight", "", pick + "select \"あ\",*a,\"い\",*b",
       "key down down\nmove 400 400\nchar enter\nclick 20 50", 2},
      {"selgosub returns after the chosen branch", "", "selgosub \"あ\",*a,\"い\",*b\nadd %0,10", "click 20 50", 12},
      {"selnum stores the index", "", "selnum %0,\"あ\",\"い\",\"う\"", "click 20 80", 2},
      {"selnum applies the limits", "intlimit 0,0,1\n", "selnum %0,\"あ\",\"い\",\"う\"", "click 20 80", 1},
      {"selnum keeps the written numbers after an empty item", "", "selnum %0,\"あ\",$1,\"う\"", "click 20 50", 2},
      {"a choice with no item shows nothing and goes on", "", "mov %0,7\nselect $1,*a", "", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptHarness h(c.tape, 1000);
    const Outcome o = h.run(game(c.define, c.body));
    EXPECT_EQ(o.title + o.message, "");
    EXPECT_EQ(h.num(0), c.want);
  }
}

TEST_F(Choices, TheChoiceEndsThePage) {
  ScriptHarness h("sleep 500\nclick 20 50", 1000);
  h.run(game("", "あ\nselect \"い\",*next\n*next\nmov %1,0"));
  // The text cursor is back at the top and the history has the page's end.
  EXPECT_EQ(h.engine().text.window->cursorRow, 0);
  EXPECT_EQ(h.engine().text.lookback.text().back(), '\\');
}

// A right click in a choice opens the system menu (here window erasing, until the next click); back
// in the choice, the item under the pointer stays drawn off until the pointer moves onto another
// one, and a click without a move still takes it.
TEST_F(Choices, AfterTheSystemMenuTheHighlightWaitsForAMove) {
  ScriptHarness h("sleep 100\nmove 20 20\nsleep 100\nrclick 20 20\nsleep 100\nclick 20 20\nsleep 100\n"
                  "down 20 20\nup 20 20", 1000);
  for (uint32_t t : {150u, 350u}) h.snapshotAt(t);
  h.run(game("", "gosub *pick\nend\n*pick\nselect \"はい\",*a,\"いいえ\",*b"));
  EXPECT_EQ(h.num(0), 1);
  auto whitePixels = [&](uint32_t t) {
    const platform::ClientImage* shot = h.snapshot(t);
    int n = 0;
    for (int y = 16; shot && y < 44; ++y)
      for (int x = 9; x < 9 + 2 * 26; ++x) n += shot->at(x, y) == 0xffffffu;
    return shot ? n : -1;
  };
  EXPECT_GT(whitePixels(150), 20) << "lit by the pointer";
  EXPECT_EQ(whitePixels(350), 0) << "drawn off again once the menu is left";
}

TEST_F(Choices, TheSoundsOfAChoice) {
  GameFolder folder;
  for (const char* name : {"in.wav", "mv.wav", "ok.wav"}) folder.write(name, waveBytes({}, 441, sine(440, 44100)));
  ScriptHarness h("move 20 20\nmove 20 50\nmove 400 400\nclick 20 20", 1000);
  h.run(game("selectvoice \"in.wav\",\"mv.wav\",\"ok.wav\"\n", "select \"あ\",*a,\"い\",*b"));
  std::string played;
  for (const std::string& s : h.lines("sound"))
    if (s.find("\tplay\t") != std::string::npos) played += s.substr(s.find("play\t") + 5, 2) + " ";
  // Entering, two moves onto items (not the move off them), the click's move onto the first, the decision.
  EXPECT_EQ(played, "in mv mv mv ok ");
  EXPECT_EQ(h.num(0), 1);
}

TEST_F(Choices, MistakesEndTheProgram) {
  std::string many = "select ";
  for (int i = 0; i < 51; ++i) many += std::string(i ? "," : "") + "\"あ\",*a";
  struct Case {
    const char* name;
    std::string define, body, message;
  } cases[] = {
      {"more items than the list holds", "", many, "選択肢は50個までです。"},
      {"selnum without a variable", "", "selnum 3,\"あ\"", "selnumの第一引数は数値変数です。"},
      {"selectcolor without #", "selectcolor ffffff,#000000\n", "", "selectcolorのパラメータが違います。"},
      {"menuselectcolor without #", "menuselectcolor #ffffff,#000000,555599\n", "",
       "menuselectcolorのパラメータが違います。"},
      {"selgosub with the stack full", "",
       "*deeper\ninc %1\nif %1<=1000 gosub *deeper\nselgosub \"あ\",*a", "gosub文のせいでスタックが溢れました。"},
      {"select missing a comma", "", "select \"あ\" *a", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptHarness h("click 20 20", 1000);
    const Outcome o = h.run(game(c.define, c.body));
    EXPECT_TRUE(o.ended);
    if (!c.message.empty()) EXPECT_EQ(o.message, c.message);
    else EXPECT_NE(o.title, "");
  }
}

// The choice list in menu mode, as the system menu calls it: the items centred over the screen tinted
// with the menu's colour, taken by mouse or keys; a right click cancels.
class MenuMode : public Choices {
 protected:
  int32_t choose(ScriptHarness& h, std::vector<std::string> items) {
    int32_t got = -2;
    h.run(game("", "bg #808080,1"));
    h.attempt([&] {
      h.engine().system.choices.menuMode = true;
      got = chooseItem(h.engine(), items, 0, 0);
      h.engine().system.choices.menuMode = false;
    });
    return got;
  }
};

TEST_F(MenuMode, WhatTheReaderTakes) {
  // Three items of 6 bytes: left = 320 - 26 * 6 / 4 = 281, right = 359; tops 212, 240, 268.
  struct Case {
    const char* name;
    const char* tape;
    int32_t want;
  } cases[] = {
      {"a click on the middle item", "click 300 250", 1},
      {"the left edge is inside, the right edge is not", "click 359 250\nclick 281 213", 0},
      {"a click above the items takes nothing", "click 300 211\nclick 300 290", 2},
      {"a right click cancels", "move 300 250\nrclick 300 250", -1},
      {"escape cancels", "key escape down\nkey escape up", -1},
      {"the keys choose", "key up down\nkey up down\nchar enter", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptHarness h(c.tape, 1000);
    EXPECT_EQ(choose(h, {testing::sjis("セーブ"), testing::sjis("ロード"), testing::sjis("終わる")}), c.want);
  }
}

}  // namespace
}  // namespace zorv::testing
