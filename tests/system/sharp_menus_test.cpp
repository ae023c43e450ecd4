// The engine's menus at twice the size: a choice, the slot menu and the system menu's question. The
// 640x480 picture of each stays the one its own golden shows; at 2x everything but the text is that
// picture doubled, and the text is drawn from the font at the size.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "engine/system/save_slots.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/game_folder.h"
#include "tests/support/golden_picture.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

class SharpMenus : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(requireIpaFonts()); }
  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
};

// The 2x picture of the moment against its 1x picture: where the 1x picture is one colour two
// pixels around, the 2x picture holds that colour's block (so all but the text's edges is the 1x
// picture doubled); and where the text is, at least some blocks are not uniform (drawn from the
// font, not doubled). "" when both hold.
std::string doubledButTheText(const platform::ClientImage* one, const ScriptHarness::ScaledPicture* two) {
  if (!one || !two || two->width != 1280 || two->height != 960) return "no 1x or 2x picture";
  int wrong = 0, mixed = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint32_t c = one->at(x, y);
      bool flat = true;
      for (int dy = -2; dy <= 2 && flat; ++dy)
        for (int dx = -2; dx <= 2 && flat; ++dx)
          flat = one->at(std::clamp(x + dx, 0, 639), std::clamp(y + dy, 0, 479)) == c;
      const auto at = [&](int i, int j) { return two->pixels[static_cast<size_t>(2 * y + j) * 1280 + 2 * x + i]; };
      const bool uniform = at(0, 0) == at(1, 0) && at(0, 0) == at(0, 1) && at(0, 0) == at(1, 1);
      if (flat && !(uniform && at(0, 0) == c)) ++wrong;
      if (!uniform) ++mixed;
    }
  if (wrong > 0) return std::to_string(wrong) + " pixels away from the text are not their 1x blocks";
  if (mixed < 100) return "only " + std::to_string(mixed) + " blocks are not uniform: the text looks doubled";
  return "";
}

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

TEST_F(SharpMenus, TheSlotMenu) {
  GameFolder game;
  ScopedEnv zone("TZ", "UTC");
  ::tzset();
  struct tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 4;
  when.tm_hour = 5;
  when.tm_min = 7;
  const time_t t = ::timegm(&when);
  for (const char* name : {"save1.dat", "save3.dat"}) {
    game.write(name, "");
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (game.path() + "/" + name).c_str(), times, 0), 0);
  }
  ScriptHarness h("sleep 100\nclick 600 400\nsleep 100\nmove 300 160\nsleep 100\nrclick 300 160", 1000, true, 2.0);
  h.snapshotAt(250);
  h.run("*define\nsavenumber 12\ngame\n*start\nbg #808080,1\nあいう@\nend\n");
  h.attempt([&] { slotMenu(h.engine(), SlotMenuKind::Load); });
  EXPECT_EQ(compareGolden(h.snapshot(250), "tests/system/golden/slot-menu.png"), "");
  EXPECT_EQ(doubledButTheText(h.snapshot(250), h.scaledSnapshot(250)), "");
  const ScriptHarness::ScaledPicture* two = h.scaledSnapshot(250);
  ASSERT_TRUE(two);
  EXPECT_EQ(compareGolden({two->pixels.data(), two->width, two->height}, "tests/system/golden/slot-menu-2x.png"), "");
  ::unsetenv("TZ");
  ::tzset();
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
