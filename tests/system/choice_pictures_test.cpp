// What a choice looks like, against golden pictures: the items offered, one highlighted by the
// pointer and by the keys, the highlight gone again (its edges blended over the lit glyph the text
// layers still held), a long item broken inside a narrow window, and the menu mode over its tinted
// backdrop.
#include <gtest/gtest.h>

#include "engine/graphics/mul_table.h"
#include "engine/system/choice_list.h"
#include "tests/support/golden_picture.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

class ChoicePictures : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(requireIpaFonts()); }
  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
};

// A window of 9 columns ending at x = 260: the second item is longer than a line and breaks inside
// it; nothing of it reaches past the window's right edge.
TEST_F(ChoicePictures, HoverKeysAndALongItem) {
  ScriptHarness h(
      "sleep 1000\nmove 40 80\nsleep 200\nmove 500 400\nsleep 200\nkey down down\nsleep 200\nclick 40 80", 1000);
  for (uint32_t t : {900u, 1100u, 1300u, 1500u}) h.snapshotAt(t);
  const Outcome o = h.run(
      "*define\nselectcolor #ffff80,#80a0c0\ngame\n*start\nbg #305070,1\n"
      "setwindow 8,16,9,8,24,24,2,4,0,1,1,#999999,0,0,260,260\n"
      "どちらへ行く？\nselect \"北の森\",*a,\"ずっと遠くの、南の海辺の町へ。\",*b,\"戻る\",*a\nend\n*a\nend\n*b\nmov %0,2\nend\n");
  EXPECT_EQ(o.title + o.message, "");
  EXPECT_EQ(h.num(0), 2);
  EXPECT_EQ(compareGolden(h.snapshot(900), "tests/system/golden/offered.png"), "");
  EXPECT_EQ(compareGolden(h.snapshot(1100), "tests/system/golden/hover.png"), "");
  EXPECT_EQ(compareGolden(h.snapshot(1300), "tests/system/golden/unlit.png"), "");
  EXPECT_EQ(compareGolden(h.snapshot(1500), "tests/system/golden/keys.png"), "");
  // Right of the window (x2 = 260) the picture stays the background's.
  const platform::ClientImage* hover = h.snapshot(1100);
  ASSERT_TRUE(hover);
  for (int y = 0; y < 480; ++y)
    for (int x = 263; x < 640; ++x) ASSERT_EQ(hover->at(x, y), 0x305070u) << x << "," << y;
}

// A text-mode item is redrawn over its cell recomposed from the text layers, which still hold the
// item in the colour it had: lit, each inked pixel of coverage a is the white blend over the grey
// glyph, and off again the grey blend over the white one (over a black window, without shadow).
TEST_F(ChoicePictures, AHighlightBlendsOverTheGlyphTheLayersHold) {
  ScriptHarness h("sleep 100\nmove 20 20\nsleep 100\nmove 600 400\nsleep 100\nclick 600 400\nclick 20 20", 1000);
  for (uint32_t t : {50u, 150u, 250u}) h.snapshotAt(t);
  h.run("*define\ngame\n*start\nbg #000000,1\nsetwindow 8,16,9,8,24,24,2,4,0,0,0,#000000,0,0,260,260\nend\n");
  int32_t got = -2;
  h.attempt([&] {
    const std::vector<std::string> items{sjis("北の森")};
    got = chooseItem(h.engine(), items, 0, 0);
  });
  ASSERT_EQ(got, 0);
  // The chosen item is drawn off once more at the end: the layers hold its coverage.
  const std::vector<uint8_t>& alpha = h.engine().text.glyphAlpha;
  const platform::ClientImage *offered = h.snapshot(50), *lit = h.snapshot(150), *unlit = h.snapshot(250);
  ASSERT_TRUE(offered && lit && unlit);
  auto grey = [](uint32_t v) { return 0x010101u * v; };
  int inked = 0;
  for (int y = 16; y < 40; ++y)
    for (int x = 8; x < 8 + 3 * 26; ++x) {
      const uint32_t a = alpha[static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(x)];
      const uint32_t off = mulTable[170][a];
      ASSERT_EQ(offered->at(x, y), grey(off)) << x << "," << y;
      ASSERT_EQ(lit->at(x, y), grey(std::min<uint32_t>(255, mulTable[off][255 - a] + a))) << x << "," << y;
      ASSERT_EQ(unlit->at(x, y), grey(std::min<uint32_t>(255, mulTable[a][255 - a] + off))) << x << "," << y;
      if (a > 0 && a < 255) ++inked;
    }
  EXPECT_GT(inked, 50);
}

// The system menu's use: the page below keeps its text layers while the menu is up.
TEST_F(ChoicePictures, MenuMode) {
  ScriptHarness h("sleep 100\nclick 600 400\nsleep 100\nkey down down\nsleep 100\nchar enter", 1000);
  h.snapshotAt(250);
  h.run("*define\ngame\n*start\nbg #808080,1\nあいう@\nend\n");
  const std::vector<uint8_t> page = h.engine().text.glyphAlpha;
  int32_t got = -2;
  h.attempt([&] {
    h.engine().system.choices.menuMode = true;
    const std::vector<std::string> items{sjis("セーブ"), sjis("ロード"), sjis("終わる")};
    got = chooseItem(h.engine(), items, 0, 0);
    h.engine().system.choices.menuMode = false;
  });
  EXPECT_EQ(got, 0);
  EXPECT_EQ(compareGolden(h.snapshot(250), "tests/system/golden/menu.png"), "");
  // Tint #999999 over #808080: floor(128 * 153 / 255) = 76 in every channel, away from the items.
  EXPECT_EQ(h.snapshot(250)->at(10, 470), 0x4c4c4cu);
  EXPECT_TRUE(h.engine().text.glyphAlpha == page);
}

}  // namespace
}  // namespace zorv::testing
