// Reloading the scenario while the game runs: the reader is taken back to the top of the page being
// read, in the new text, with that page's state; a new text that does not load, or has lost the
// page's label, is named in the error box and the old one goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/graphics/pictures.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

// %1 is set before page 2 and shown on it: its value comes back with the page.
const std::string kGame =
    "*define\ngame\n*start\nmov %1,7\n*page1\n一頁目\\\n*page2\n二頁目%1@続き\\\n三頁目\\\nend\n";

std::string edited(std::string text, std::string_view from, std::string_view to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

struct Reload {
  const char* what;
  std::string edit;     // the new text of 0.txt
  bool watch;           // --watch and an edit, or an edit and Shift+R
  std::vector<std::string> reloads;
  std::vector<std::string> texts;  // every display line shown
  const char* box;      // the box's title, a tab and the start of its text; "" for none
  std::string second = {};  // a second edit, after the reader has gone on to page 3
};

TEST(ScenarioReload, TakesTheReaderBackToThePageInTheNewText) {
  const std::string kShiftR = "key shift down\nkey r down\nkey r up\nkey shift up\n";
  const Reload cases[] = {
      {"page 2's text changed, watched", edited(kGame, "二頁目", "新しい二頁目"), true, {"0.txt"},
       {"一頁目\\", "二頁目７@続き\\", "新しい二頁目７@続き\\", "三頁目\\"}, ""},
      {"page 2's text changed, Shift+R", edited(kGame, "二頁目", "新しい二頁目"), false, {"0.txt"},
       {"一頁目\\", "二頁目７@続き\\", "新しい二頁目７@続き\\", "三頁目\\"}, ""},
      // Nothing runs of what came above: %1 keeps the page's value, the new label's line never runs.
      {"a label inserted above the page",
       edited(edited(kGame, "*page1\n", "*intro\nmov %1,99\n挿入\\\n*page1\n"), "二頁目", "改二頁目"), true, {"0.txt"},
       {"一頁目\\", "二頁目７@続き\\", "改二頁目７@続き\\", "三頁目\\"}, ""},
      {"a duplicate label", edited(kGame, "*page2\n", "*page2\n*page1\n"), true, {"0.txt\trefused"},
       {"一頁目\\", "二頁目７@続き\\", "三頁目\\"}, "エラー\tラベル*page1の多重定義です。\\n\\n0.txt line:8\\n"},
      // The next change is tried again: it comes while page 2 waits at its end, which is read again
      // from its top; page 3 shows the new text.
      {"a broken edit, then a good one", edited(kGame, "*page2\n", "*page2\n*page1\n"), true, {"0.txt\trefused", "0.txt"},
       {"一頁目\\", "二頁目７@続き\\", "二頁目７@続き\\", "直した三頁目\\"}, "エラー\tラベル*page1の多重定義です。",
       edited(kGame, "三頁目", "直した三頁目")},
      {"the page's label gone", edited(kGame, "*page2\n", ""), true, {"0.txt\trefused"},
       {"一頁目\\", "二頁目７@続き\\", "三頁目\\"}, "ラベルエラー\tラベル*page2がなくなったため、シナリオを読み込み直せません。"},
  };
  for (const Reload& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder game;
    game.write("0.txt", sjis(kGame));
    game.write("v2.txt", sjis(c.edit));
    game.write("v3.txt", sjis(c.second));
    // Page 1, a click, page 2 waits at its @: the edit (and the key), then clicks to the end.
    std::string tape = "sleep 300\nclick 10 10\nsleep 300\nedit 0.txt v2.txt\n";
    if (!c.watch) tape += kShiftR;
    tape += "sleep 300\nclick 10 10\nsleep 300\n";
    if (!c.second.empty()) tape += "edit 0.txt v3.txt\nsleep 300\n";
    tape += "click 10 10\nsleep 300\nclick 10 10\nsleep 300\nclick 10 10\n";
    ScriptHarness h(tape, 1000);
    std::string why;
    if (c.watch) {
      ASSERT_TRUE(h.platform().watchFolder(".", &why)) << why;
    }
    h.runFolder("", 1'000'000);
    EXPECT_EQ(h.lines("reload"), c.reloads);
    EXPECT_EQ(h.lines("text"), c.texts);
    const std::vector<std::string> boxes = h.lines("msgbox");
    if (*c.box) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].rfind(c.box, 0), 0u) << boxes[0];
    } else {
      EXPECT_TRUE(boxes.empty()) << boxes.front();
    }
  }
}

// The pages kept for going back hold places in the old text: a reload forgets them, so going back
// after it finds no page rather than an offset into a text that moved.
TEST(ScenarioReload, ThePagesKeptForGoingBackAreForgotten) {
  GameFolder game;
  game.write("0.txt", sjis(kGame));
  game.write("v2.txt", sjis(edited(kGame, "*start\n", "*start\n;注\n;注\n")));
  ScriptHarness h("sleep 300\nclick 10 10\nsleep 300\nedit 0.txt v2.txt\nsleep 300\nkey backspace down\nkey backspace up\n"
                  "sleep 300\nclick 10 10\nsleep 300\nclick 10 10\nsleep 300\nclick 10 10\n",
                  1000);
  std::string why;
  ASSERT_TRUE(h.platform().watchFolder(".", &why)) << why;
  h.runFolder("", 1'000'000);
  EXPECT_EQ(h.lines("reload"), std::vector<std::string>{"0.txt"});
  EXPECT_TRUE(h.lines("back").empty());
  EXPECT_EQ(h.lines("text"), (std::vector<std::string>{"一頁目\\", "二頁目７@続き\\", "二頁目７@続き\\", "三頁目\\"}));
}

// A scenario file that was there and can no longer be read (here a folder in its place) is named in
// the box, and the old text goes on to its end.
struct BreakFile1 {
  static inline bool done = false;
  static void tick(Engine& e) {
    if (done || e.platform.clock().now() < 400) return;
    done = true;
    std::filesystem::remove("1.txt");
    std::filesystem::create_directory("1.txt");
    e.reader.reloadAsked = true;
  }
};

TEST(ScenarioReload, AFileThatCannotBeReadKeepsTheOldText) {
  GameFolder game;
  game.write("0.txt", sjis("*define\ngame\n*start\n頁@\ngoto *more\n"));
  game.write("1.txt", sjis("*more\n次@\nend\n"));
  BreakFile1::done = false;
  ScriptHarness h("sleep 700\nclick 10 10\nsleep 300\nclick 10 10\n", 1000);
  h.engine().hooks.timer.push_back(BreakFile1::tick);
  h.runFolder("", 1'000'000);
  ASSERT_TRUE(BreakFile1::done);
  EXPECT_EQ(h.lines("reload"), std::vector<std::string>{"-\trefused"});
  const std::vector<std::string> boxes = h.lines("msgbox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "エラー\t1.txtを読めません。シナリオを読み込み直せません。");
  EXPECT_EQ(h.lines("text"), (std::vector<std::string>{"頁@", "次@"}));
}

// Pictures are read from the folder at each use: a background changed on disk shows once the page is
// drawn again, here by the reload. A watched folder reloads for its scenario files only.
TEST(ScenarioReload, AChangedPictureShowsAtItsNextUse) {
  GameFolder game;
  game.addPicture("bg.bmp", solidPicture(640, 480, 0xc02020));
  game.addPicture("blue.bmp", solidPicture(640, 480, 0x2020c0));
  const std::string text = "*define\ngame\n*start\nbg \"bg.bmp\",1\n頁@\nend\n";
  game.write("0.txt", sjis(text));
  ScriptHarness h("sleep 300\nedit bg.bmp blue.bmp\nsleep 300\nkey shift down\nkey r down\nsleep 300\nclick 10 10\n", 1000);
  std::string why;
  ASSERT_TRUE(h.platform().watchFolder(".", &why)) << why;
  for (uint32_t t : {200u, 500u, 800u}) h.snapshotAt(t);
  h.runFolder("", 1'000'000);
  EXPECT_EQ(h.lines("reload"), std::vector<std::string>{"-"});
  ASSERT_TRUE(h.snapshot(200) && h.snapshot(500) && h.snapshot(800));
  // The pictures under the message window, which darkens them.
  EXPECT_EQ(h.snapshot(200)->at(600, 10) & 0xffffff, 0x731313u);
  EXPECT_EQ(h.snapshot(500)->at(600, 10) & 0xffffff, 0x731313u);  // changed, not yet used again
  EXPECT_EQ(h.snapshot(800)->at(600, 10) & 0xffffff, 0x131373u);
}

}  // namespace
}  // namespace zorv::testing
