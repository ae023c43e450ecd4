// What the system menu looks like, against golden pictures and against the page it covers: the
// right-click menu, the yes/no box with a button highlighted, the page exactly as it was after every
// way back to it, the window erased until the next click, and the menu's tint.
#include <gtest/gtest.h>

#include "tests/graphics/pictures.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/script_harness.h"
#include "tests/support/golden_picture.h"

namespace zorv::testing {
namespace {

using namespace engine;

// Empty when the window at time t showed exactly what it showed at time `was`.
std::string samePicture(const ScriptHarness& h, uint32_t t, uint32_t was) {
  const platform::ClientImage *a = h.snapshot(t), *b = h.snapshot(was);
  if (!a || !b) return "no picture at " + std::to_string(a ? was : t);
  for (int y = 0; y < platform::kClientHeight; ++y)
    for (int x = 0; x < platform::kClientWidth; ++x)
      if (a->at(x, y) != b->at(x, y))
        return "at " + std::to_string(t) + " the picture differs from " + std::to_string(was) + " at (" +
               std::to_string(x) + "," + std::to_string(y) + ")";
  return "";
}

// Empty when the window at time t showed only the background colour.
std::string onlyBackground(const ScriptHarness& h, uint32_t t, uint32_t colour) {
  const platform::ClientImage* a = h.snapshot(t);
  if (!a) return "no picture at " + std::to_string(t);
  for (int y = 0; y < platform::kClientHeight; ++y)
    for (int x = 0; x < platform::kClientWidth; ++x)
      if (a->at(x, y) != colour) return "at " + std::to_string(t) + ": (" + std::to_string(x) + "," + std::to_string(y) + ")";
  return "";
}

class SystemMenuPictures : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(requireIpaFonts()); }
  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
};

// One reader's visit to every entry of the menu, each 300 ms after the last event; the page's
// picture before the first right click is the one every way back must show again.
TEST_F(SystemMenuPictures, TheMenuTheBoxAndThePageBelow) {
  const char* tape =
      "sleep 300\nrclick 600 400\n"                     //  300 the menu
      "sleep 300\nrclick 600 400\n"                     //  600 cancelled
      "sleep 300\nrclick 600 400\nsleep 300\nclick 300 310\n"  // 900, 1200 reset: the box
      "sleep 300\nmove 240 280\n"                       // 1500 "はい" highlighted
      "sleep 300\nclick 430 280\n"                      // 1800 "いいえ": the menu again
      "sleep 300\nrclick 600 400\n"                     // 2100 cancelled
      "sleep 300\nrclick 600 400\nsleep 150\nclick 300 226\nsleep 150\nrclick 600 400\n"  // 2400, 2550 save,
                                                                                  // 2700 the slots cancelled
      "sleep 300\nrclick 600 400\nsleep 300\nclick 300 198\n"  // 3000, 3300 lookback, no page
      "sleep 300\nrclick 600 400\nsleep 300\nclick 300 170\n"  // 3600, 3900 window erase
      "sleep 600\nclick 600 400\n";                     // 4500 the window again
  ScriptHarness h(tape, 1000);
  for (uint32_t t : {250u, 450u, 750u, 1650u, 1950u, 2250u, 2850u, 3450u, 4050u, 4350u, 4650u}) h.snapshotAt(t);
  const Outcome o = h.run(
      "*define\nrmenu \"ウィンドウを消す\",windowerase,\"回想\",lookback,\"セーブ\",save,\"ロード\",load,"
      "\"スキップ\",skip,\"最初に戻る\",reset\ngame\n*start\nbg #305070,1\nあいう、えお。@\nmov %1,1\nend\n");
  EXPECT_EQ(o.title + o.message, "");
  EXPECT_EQ(h.num(1), 0);  // every click went to a menu; the page still waits
  // The page compared with is the text over the window's tint (#999999 over #305070).
  ASSERT_NE(h.snapshot(250), nullptr);
  EXPECT_EQ(h.snapshot(250)->at(300, 300), 0x1c3043u);
  int drawn = 0;
  for (int x = 8; x < 190; ++x) drawn += h.snapshot(250)->at(x, 30) != 0x1c3043u;
  EXPECT_GT(drawn, 10);
  EXPECT_EQ(compareGolden(h.snapshot(450), "tests/system/golden/right-click-menu.png"), "");
  EXPECT_EQ(samePicture(h, 750, 250), "");
  EXPECT_EQ(compareGolden(h.snapshot(1650), "tests/system/golden/confirm.png"), "");
  EXPECT_EQ(samePicture(h, 1950, 450), "");
  for (uint32_t t : {2250u, 2850u, 3450u, 4650u}) EXPECT_EQ(samePicture(h, t, 250), "");
  for (uint32_t t : {4050u, 4350u}) EXPECT_EQ(onlyBackground(h, t, 0x305070), "");
}

// In a choice: a plain right click takes the window and its items away until the next click, the
// right-click menu covers them, and both give them back as they were.
TEST_F(SystemMenuPictures, AChoiceBelowTheMenu) {
  const char* tape = "sleep 300\nrclick 600 400\nsleep 300\nclick 600 400\nsleep 300\nclick 20 50\n";
  const std::string body = "game\n*start\nbg #305070,1\nどちら？\nselect \"あ\",*a,\"い\",*a\n*a\nend\n";
  {
    ScriptHarness h(tape, 1000);
    for (uint32_t t : {250u, 450u, 750u}) h.snapshotAt(t);
    h.run("*define\n" + body);
    EXPECT_EQ(onlyBackground(h, 450, 0x305070), "");
    EXPECT_EQ(samePicture(h, 750, 250), "");
  }
  ScriptHarness h("sleep 300\nrclick 600 400\nsleep 300\nrclick 600 400\nsleep 300\nclick 20 50\n", 1000);
  for (uint32_t t : {250u, 450u, 750u}) h.snapshotAt(t);
  h.run("*define\nrmenu \"セーブ\",save\nmenusetwindow 26,26,0,2,0,0,#ff0000\n" + body);
  // The menu's tint over the background alone: red 0x30 kept, green and blue gone.
  ASSERT_NE(h.snapshot(450), nullptr);
  EXPECT_EQ(h.snapshot(450)->at(10, 470), 0x300000u);
  EXPECT_EQ(samePicture(h, 750, 250), "");
}

// The wait's cursor comes back with the page, and goes when the wait ends.
TEST_F(SystemMenuPictures, TheCursorAfterTheMenu) {
  GameFolder folder;
  Surface cursor = solidPicture(16, 16, 0xff00ff);
  setPixel(cursor, 0, 0, 0);  // the top-left pixel's colour is the transparent one
  folder.addPicture("cur.bmp", cursor);
  ScriptHarness h("sleep 300\nrclick 600 400\nsleep 300\nrclick 600 400\nsleep 300\nclick 600 400\n", 1000);
  for (uint32_t t : {250u, 450u, 750u}) h.snapshotAt(t);
  h.run("*define\nrmenu \"セーブ\",save\ngame\n*start\nbg #305070,1\nabssetcursor 0,\"cur.bmp\",100,100\nあ@\nend\n");
  for (uint32_t t : {250u, 450u, 750u}) ASSERT_NE(h.snapshot(t), nullptr) << t;
  EXPECT_EQ(h.snapshot(250)->at(108, 108), 0xff00ffu);
  EXPECT_NE(h.snapshot(450)->at(108, 108), 0xff00ffu);  // the menu covers it
  EXPECT_EQ(samePicture(h, 750, 250), "");
  EXPECT_NE(pixelAt(h.windowPicture(), 108, 108), 0xff00ffu);
}

}  // namespace
}  // namespace zorv::testing
