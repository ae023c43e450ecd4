// What a choice looks like, against golden pictures: the items offered, one highlighted by the
// pointer and by the keys, the highlight gone again (the picture exactly as offered), a long item broken inside a narrow window, and
// the menu mode over its tinted backdrop. A picture that differs (or has no golden one yet) is written
// to build/choice-golden/ and named in the failure, to be looked at and, once right, copied over.
#include <gtest/gtest.h>

#include "engine/system/choice_list.h"
#include "tests/system/golden_picture.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

std::string compareGolden(const platform::ClientImage* got, const std::string& name) {
  return testing::compareGolden(got, name, "choice-golden");
}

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
  EXPECT_EQ(compareGolden(h.snapshot(900), "offered"), "");
  EXPECT_EQ(compareGolden(h.snapshot(1100), "hover"), "");
  EXPECT_EQ(compareGolden(h.snapshot(1300), "offered"), "");
  EXPECT_EQ(compareGolden(h.snapshot(1500), "keys"), "");
  // Right of the window (x2 = 260) the picture stays the background's.
  const platform::ClientImage* hover = h.snapshot(1100);
  ASSERT_TRUE(hover);
  for (int y = 0; y < 480; ++y)
    for (int x = 263; x < 640; ++x) ASSERT_EQ(hover->at(x, y), 0x305070u) << x << "," << y;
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
  EXPECT_EQ(compareGolden(h.snapshot(250), "menu"), "");
  // Tint #999999 over #808080: floor(128 * 153 / 255) = 76 in every channel, away from the items.
  EXPECT_EQ(h.snapshot(250)->at(10, 470), 0x4c4c4cu);
  EXPECT_TRUE(h.engine().text.glyphAlpha == page);
}

}  // namespace
}  // namespace zorv::testing
