// The picture buttons and text links driven by tapes: which number a click, a right click or the keys
// give, overlapping buttons, what stays defined afterwards, and the pictures restored.
#include <gtest/gtest.h>

#include "tests/graphics/pictures.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

// Button 1 at (100, 100)-(149, 149), button 2 overlapping it at (120, 120)-(169, 169); their
// highlighted pictures are the button image's red and green halves.
const std::string kButtons = "btndef \"btn.bmp\"\nbtn 1,100,100,50,50,0,0\nbtn 2,120,120,50,50,50,0\n";

// The colours meet at x 50, the source offset that kButtons gives button 2, so button 1 lights up
// red and button 2 green.
Surface buttonImage() {
  Surface s;
  s.create(100, 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) setPixel(s, x, y, x < 50 ? 0xff0000 : 0x00ff00);
  return s;
}

// The plain background gives the checks on restored areas a known colour, and the line break
// before end keeps it apart from the last command of body.
std::string game(const std::string& body) { return "*define\ngame\n*start\nbg #203040,1\n" + body + "\nend\n"; }

// The members are built before SetUp runs, so the picture lands in the current game folder. Each
// harness then finds a GameFolder alive and stays in it, with the font variable already set.
class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
    folder_.addPicture("btn.bmp", buttonImage());
  }
  GameFolder folder_;
  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
};

TEST_F(Buttons, WhatTheWaitsReturn) {
  struct Case {
    const char* name;
    std::string body;
    const char* tape;
    // The final values of %0 and %1, 0 where no wait gave one. In the intlimit case the click
    // lands on button 2, but %0 may hold at most 1, so 1 is expected. In the first link case x 70
    // falls between the links, which end at 59 and start at 86, and only the click at x 100
    // counts.
    int v0, v1;
  } cases[] = {
      {"a click on one button", kButtons + "btnwait %0", "click 105 105", 1, 0},
      {"overlapping buttons report the later one", kButtons + "btnwait %0", "click 130 130", 2, 0},
      {"the rectangle's far corner is inside", kButtons + "btnwait %0", "click 169 169", 2, 0},
      {"a click outside gives 0 and keeps the buttons", kButtons + "btnwait %0\nbtnwait %1", "click 400 400\nclick 105 105",
       0, 1},
      {"a right click gives -1", kButtons + "btnwait %0", "rclick 105 105", -1, 0},
      {"a button taken ends the buttons", kButtons + "btnwait %0\nbtnwait %1", "click 105 105\nclick 105 105", 1, 0},
      {"btnwait2 keeps them", kButtons + "btnwait2 %0\nbtnwait %1", "click 105 105\nclick 130 130", 1, 2},
      {"btndef empties the table", kButtons + "btndef \"\"\nbtnwait %0", "click 105 105", 0, 0},
      {"tab takes the first button, enter takes it", kButtons + "btnwait %0", "key tab down\nkey tab up\nchar enter", 1,
       0},
      {"shift+tab takes the last", kButtons + "btnwait %0",
       "key shift down\nkey tab down\nkey tab up\nkey shift up\nchar enter", 2, 0},
      {"tab wraps round", kButtons + "btnwait %0", "key tab down\nkey tab down\nkey tab down\nchar enter", 1, 0},
      {"the limits apply", "*define\nintlimit 0,0,1\ngame\n*start\n" + kButtons + "btnwait %0", "click 130 130", 1, 0},
      // The links of "<1あい>と<2うえ>": 1 at x 8..59, 2 at x 86..137, both on y 16..43.
      {"only a click on a link ends tbtnwait", "<1あい>と<2うえ>\ntbtnwait %0",
       "sleep 500\nclick 400 400\nrclick 30 30\nclick 70 20\nclick 100 20", 2, 0},
      {"a link's right edge is outside it", "<1あい>と<2うえ>\ntbtnwait %0", "sleep 500\nclick 138 20\nclick 59 43", 1, 0},
      {"tab moves through the links", "<1あい>と<2うえ>\ntbtnwait %0", "sleep 500\nkey tab down\nkey tab down\nchar enter",
       2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptHarness h(c.tape, 1000);
    // A body with its own define block is used as it stands, without the background that game()
    // adds.
    std::string text = c.body.rfind("*define", 0) == 0 ? c.body + "\nend\n" : game(c.body);
    const Outcome o = h.run(text);
    EXPECT_EQ(o.title + o.message, "");
    EXPECT_EQ(h.num(0), c.v0);
    EXPECT_EQ(h.num(1), c.v1);
  }
}

TEST_F(Buttons, TheHighlightAndTheRestoredPicture) {
  // Hover button 1, then 2 (which restores 1's area), then a right click on 2 restores the whole picture.
  ScriptHarness h("sleep 100\nmove 105 105\nsleep 100\nmove 160 160\nsleep 100\nrclick 160 160", 1000);
  // The moves come at 100 and 200 and the right click at 300, so 150 falls in the hover over
  // button 1 and 250 in the one over button 2.
  for (uint32_t t : {150u, 250u}) h.snapshotAt(t);
  h.run(game(kButtons + "btnwait %0"));
  EXPECT_EQ(h.num(0), -1);
  ASSERT_TRUE(h.snapshot(150) && h.snapshot(250));
  EXPECT_EQ(h.snapshot(150)->at(110, 110), 0xff0000u);
  // This point lies in button 1 only, so the highlight of button 2 cannot hide whether it was
  // restored.
  EXPECT_EQ(h.snapshot(250)->at(110, 110), 0x203040u);
  EXPECT_EQ(h.snapshot(250)->at(160, 160), 0x00ff00u);
  EXPECT_EQ(pixelAt(h.windowPicture(), 160, 160), 0x203040u);
}

TEST_F(Buttons, TooManyButtonsEndTheProgram) {
  std::string body = "btndef \"btn.bmp\"\n";
  // The numbers run from 1 to 257, so each button is a new one and the last is one over the limit.
  for (int i = 0; i < 257; ++i) body += "btn " + std::to_string(i + 1) + ",0,0,1,1,0,0\n";
  ScriptHarness h("", 1000);
  const Outcome o = h.run(game(body));
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.message, "btnで定義できるボタンは256個までです。");
  // Neither wait gets a number variable here: btnwait is given the constant 3 and tbtnwait the
  // string variable $1.
  ScriptHarness h2("", 1000);
  EXPECT_EQ(h2.run(game("btnwait 3")).message, "btnwaitの第一引数は数字変数です。");
  ScriptHarness h3("", 1000);
  EXPECT_EQ(h3.run(game("tbtnwait $1")).message, "tbtnwaitの第一引数は数字変数です。");
}

}  // namespace
}  // namespace zorv::testing
