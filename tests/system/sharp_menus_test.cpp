// The engine's menus at twice the size: a choice and the system menu's question (the slot menu's is
// with its own test, in save_pictures_test.cpp). The
// 640x480 picture of each stays the one its own golden shows; at 2x everything but the text is that
// picture doubled, and the text is drawn from the font at the size.
#include <gtest/gtest.h>

#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/golden_picture.h"
#include "tests/support/script_harness.h"
#include "tests/system/sharp_check.h"

namespace zorv::testing {
namespace {

using namespace engine;

class SharpMenus : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(requireIpaFonts()); }
  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
};

TEST_F(SharpMenus, AChoice) {
  ScriptHarness h("sleep 1000\nmove 40 80\n", 1000, true, 2.0);
  h.snapshotAt(900);
  h.run("*define\nselectcolor #ffff80,#80a0c0\ngame\n*start\nbg #305070,1\n"
        "setwindow 8,16,9,8,24,24,2,4,0,1,1,#999999,0,0,260,260\n"
        "どちらへ行く？\nselect \"北の森\",*a,\"ずっと遠くの、南の海辺の町へ。\",*b,\"戻る\",*a\nend\n*a\nend\n*b\nend\n");
  EXPECT_EQ(compareGolden(h.snapshot(900), "tests/system/golden/offered.png"), "");
  EXPECT_EQ(doubledButTheText(h.snapshot(900), h.scaledSnapshot(900)), "");
  const ScriptHarness::ScaledPicture* two = h.scaledSnapshot(900);
  ASSERT_TRUE(two);
  EXPECT_EQ(compareGolden({two->pixels.data(), two->width, two->height}, "tests/system/golden/offered-2x.png"), "");
}

// The question the system menu asks before a reset, its はい lit under the pointer.
TEST_F(SharpMenus, TheSystemMenusQuestion) {
  ScriptHarness h("sleep 300\nrclick 600 400\nsleep 300\nrclick 600 400\nsleep 300\nrclick 600 400\nsleep 300\nclick 300 310\n"
                  "sleep 300\nmove 240 280\nsleep 300\nclick 430 280\nsleep 300\nrclick 600 400\n",
                  1000, true, 2.0);
  h.snapshotAt(1650);
  const Outcome o = h.run(
      "*define\nrmenu \"ウィンドウを消す\",windowerase,\"回想\",lookback,\"セーブ\",save,\"ロード\",load,"
      "\"スキップ\",skip,\"最初に戻る\",reset\ngame\n*start\nbg #305070,1\nあいう、えお。@\nmov %1,1\nend\n");
  EXPECT_EQ(o.title + o.message, "");
  EXPECT_EQ(compareGolden(h.snapshot(1650), "tests/system/golden/confirm.png"), "");
  EXPECT_EQ(doubledButTheText(h.snapshot(1650), h.scaledSnapshot(1650)), "");
  const ScriptHarness::ScaledPicture* two = h.scaledSnapshot(1650);
  ASSERT_TRUE(two);
  EXPECT_EQ(compareGolden({two->pixels.data(), two->width, two->height}, "tests/system/golden/confirm-2x.png"), "");
}

}  // namespace
}  // namespace zorv::testing
