/*
 * Calls the operations on backgrounds, standing pictures, sprites and filters on a harness engine,
 * then reads the result straight from the graphics state. The checks look at the slot or surface
 * that changed and often at dirtyRect, the area marked for redrawing. Marks add up, so a test
 * empties dirtyRect before a step whose own mark it wants to see. The last test follows the list
 * of animated pictures instead, through steps that build on each other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/graphics/layer_ops.h"
#include "engine/graphics/layers.h"
#include "tests/graphics/pictures.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::engine {
namespace {

using testing::pixelAt;
using testing::solidPicture;

// folder_ is declared before t_, so it is built first and still exists while the harness is
// destroyed.
class LayerOps : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.addPicture("small.bmp", solidPicture(320, 240, 0x00FF00));
    folder_.addPicture("tall.bmp", solidPicture(200, 400, 0x0000FF));
    folder_.addPicture("spr.bmp", solidPicture(30, 20, 0xFF0000));
  }
  Engine& e() { return t_->engine(); }
  GraphicsState& g() { return t_->engine().graphics; }
  // Runs fn through the harness, which hands a script error back as an Outcome with title and
  // message, so one test can provoke several errors in a row.
  template <typename Fn>
  testing::Outcome failure(Fn fn) {
    return t_->attempt(fn);
  }
  testing::GameFolder folder_;
  std::unique_ptr<testing::ScriptHarness> t_ = std::make_unique<testing::ScriptHarness>();
};

TEST_F(LayerOps, BackgroundOfAnotherSizeIsCentredOnBlack) {
  // Named by hand so that the test can see the new background empty the standing slots.
  g().stands.edit(1).name = "x";
  setBackgroundImage(e(), "small.bmp");
  finishBackground(e());
  EXPECT_EQ(g().screen->bgName, "small.bmp");
  EXPECT_EQ(g().bgSurface.width, 640);
  EXPECT_EQ(g().bgSurface.transMode, TransMode::Copy);
  // Centred, 320 x 240 starts at ((640 - 320) / 2, (480 - 240) / 2) = (160, 120) and ends at (479,
  // 359); one column further out is black.
  EXPECT_EQ(pixelAt(g().bgSurface, 160, 120), 0x00FF00u);
  EXPECT_EQ(pixelAt(g().bgSurface, 479, 359), 0x00FF00u);
  EXPECT_EQ(pixelAt(g().bgSurface, 159, 120), 0u);
  EXPECT_EQ(pixelAt(g().bgSurface, 480, 359), 0u);
  EXPECT_TRUE(g().stands[1].name.empty());
  EXPECT_EQ(g().dirtyRect, kWholeScreen);
}

TEST_F(LayerOps, ColourBackgroundFillsTheScreenOrTheBackgroundWindow) {
  setBackgroundColour(e(), "#ff8000", 0xFF8000);
  EXPECT_EQ(g().screen->bgName, "#ff8000");
  EXPECT_EQ(pixelAt(g().bgSurface, 639, 479), 0xFF8000u);
  g().bgWindow = {10, 10, 100, 60};
  setBackgroundColour(e(), "white", 0xFFFFFF);
  EXPECT_EQ(g().bgSurface.width, 100);
  EXPECT_EQ(g().bgSurface.height, 60);
}

TEST_F(LayerOps, StandingPicturesStandOnTheUnderlineAroundTheirCentre) {
  loadStand(e(), standSlotOf('C'), "tall.bmp");
  // x = 320 - 200 / 2 = 220 and y = 480 - 400 = 80, so the picture rests on the bottom edge of the
  // screen.
  EXPECT_EQ(g().stands[1].x, 220);
  EXPECT_EQ(g().stands[1].y, 80);
  EXPECT_EQ(g().stands[1].name, "tall.bmp");
  // Marked: the empty slot's old place (0, 0) and the new picture's rectangle.
  EXPECT_EQ(g().dirtyRect, (InclusiveRect{0, 0, 421, 479}));
  g().dirtyRect = {};
  // 300 is held at 255. The picture has not moved, so its own rectangle is the whole mark: the
  // right edge is 220 + 200 + 1 = 421, and the bottom, 481, is cut to 479.
  setStandLevel(e(), 1, 300);
  EXPECT_EQ(g().stands[1].surface.alphaLevel, 255);
  EXPECT_EQ(g().dirtyRect, (InclusiveRect{220, 80, 421, 479}));
  g().dirtyRect = {};
  // -1 clears the standing slots together; the mark reaches (0, 0) again because slots that were
  // already empty count with their place there.
  clearStand(e(), -1);
  EXPECT_TRUE(g().stands[1].name.empty());
  EXPECT_TRUE(g().stands[1].surface.empty());
  EXPECT_EQ(g().dirtyRect, (InclusiveRect{0, 0, 421, 479}));
  EXPECT_EQ(standSlotOf('x'), -1);
}

TEST_F(LayerOps, SpriteCommandsMarkOldAndNewRectangles) {
  // A mark runs to x + width + 1 and y + height + 1, here 100 + 30 + 1 = 131 and 50 + 20 + 1 = 71.
  loadSprite(e(), 10, "spr.bmp", 100, 50, std::nullopt, true);
  EXPECT_EQ(g().dirtyRect, (InclusiveRect{100, 50, 131, 71}));
  g().dirtyRect = {};
  // Position and level are given as changes: x goes from 100 to 110 and the level from 255 to 225.
  // The mark joins the old span 100 to 131 with the new one 110 to 141, so the old place is
  // redrawn too.
  moveSprite(e(), 10, 10, 0, -30);
  EXPECT_EQ(g().dirtyRect, (InclusiveRect{100, 50, 141, 71}));
  EXPECT_EQ(g().sprites[10].surface.alphaLevel, 225);  // -1 counts as 255
  g().dirtyRect = {};
  showSprite(e(), 10, 1);  // no change: nothing marked
  EXPECT_EQ(g().dirtyRect, InclusiveRect{});
  showSprite(e(), 10, 0);
  EXPECT_EQ(g().dirtyRect, (InclusiveRect{110, 50, 141, 71}));
  g().dirtyRect = {};
  loadSprite(e(), 10, "spr.bmp", 0, 0, 128, false);  // hidden: no rectangle at all
  EXPECT_EQ(g().dirtyRect, InclusiveRect{});
  EXPECT_EQ(g().sprites[10].surface.alphaLevel, 128);
  // 128 + 1000 is held at 255, without an error.
  moveSprite(e(), 10, 0, 0, 1000);
  EXPECT_EQ(g().sprites[10].surface.alphaLevel, 255);
}

TEST_F(LayerOps, ClearingEverySpriteLeavesThemUndefined) {
  loadSprite(e(), 3, "spr.bmp", 0, 0, std::nullopt, true);
  loadSprite(e(), 200, "spr.bmp", 600, 460, std::nullopt, true);
  clearSprite(e(), 17);  // undefined: ignored
  clearSprite(e(), -1);
  EXPECT_TRUE(g().sprites[200].name.empty());
  // A cleared number is as undefined as one never loaded: using it is an error, though clearing it
  // is not.
  testing::Outcome r = failure([&] { showSprite(e(), 200, 1); });
  EXPECT_EQ(r.title, "エラー");
  EXPECT_EQ(r.message, "定義されていないスプライト200を使おうとしました。");
  EXPECT_EQ(failure([&] { moveSprite(e(), 3, 1, 1, std::nullopt); }).message,
            "定義されていないスプライト3を使おうとしました。");
}

TEST_F(LayerOps, SpriteNumbersAndLevelsOutsideTheTablesAreErrors) {
  EXPECT_EQ(failure([&] { loadSprite(e(), 256, "spr.bmp", 0, 0, std::nullopt, true); }).message,
            "スプライト番号256は0～255の範囲外です。");
  // clearSprite takes -1 as every sprite, so -2 is its first bad number below the range;
  // showSprite rejects -1 itself.
  EXPECT_EQ(failure([&] { clearSprite(e(), -2); }).message, "スプライト番号-2は0～255の範囲外です。");
  EXPECT_EQ(failure([&] { showSprite(e(), -1, 1); }).message, "スプライト番号-1は0～255の範囲外です。");
  EXPECT_EQ(failure([&] { moveSprite(e(), 999, 0, 0, 0); }).title, "エラー");
  EXPECT_EQ(failure([&] { loadSprite(e(), 1, "spr.bmp", 0, 0, 256, true); }).message, "透明度256は-1～255の範囲外です。");
  EXPECT_EQ(failure([&] { loadSprite(e(), 1, "spr.bmp", 0, 0, -2, true); }).message, "透明度-2は-1～255の範囲外です。");
  // The two refused loads must not leave a half-filled slot behind.
  EXPECT_TRUE(g().sprites[1].name.empty());
}

TEST_F(LayerOps, FiltersMarkTheWholeScreen) {
  setMonochrome(e(), 0x102030);
  EXPECT_TRUE(g().screen->monochrome);
  EXPECT_EQ(g().screen->tintR, 0x10);
  EXPECT_EQ(g().screen->tintB, 0x30);
  EXPECT_EQ(g().dirtyRect, kWholeScreen);
  // Emptied so that the next mark can come from setNega alone.
  g().dirtyRect = {};
  setNega(e(), 2);
  EXPECT_EQ(g().screen->negaMode, 2);
  EXPECT_EQ(g().dirtyRect, kWholeScreen);
  setMonochrome(e(), std::nullopt);
  EXPECT_FALSE(g().screen->monochrome);
}

// The list of animated pictures follows every load and every clearing of a slot, so that the waits see
// each animation and nothing else: slot numbers are sprites, then 256 + a standing picture.
TEST_F(LayerOps, TheAnimatedPicturesAreListedAsSlotsChange) {
  // The same file as the still sprite, with a tag in front that makes it count as animated.
  const char* kCells = ":l/3,100,0;spr.bmp";
  // Copies only the first count entries; what lies after them in slots is not part of the list.
  auto listed = [&] {
    return std::vector<int>(g().animated.slots.begin(), g().animated.slots.begin() + g().animated.count);
  };
  // The steps share one engine, so each want includes what earlier steps left listed; moving a
  // step changes the ones after it. Standing picture 2 appears as 256 + 2 = 258.
  struct Step {
    const char* name;
    std::function<void()> run;
    std::vector<int> want;
  } steps[] = {
      {"an animated sprite", [&] { loadSprite(e(), 9, kCells, 0, 0, {}, true); }, {9}},
      {"a still sprite is not listed", [&] { loadSprite(e(), 4, "spr.bmp", 0, 0, {}, true); }, {9}},
      {"a hidden one is, in slot order", [&] { loadSprite(e(), 2, kCells, 0, 0, {}, false); }, {2, 9}},
      {"standing pictures follow the sprites", [&] { loadStand(e(), 2, kCells); }, {2, 9, 258}},
      {"a still picture over an animated one", [&] { loadSprite(e(), 9, "spr.bmp", 0, 0, {}, true); }, {2, 258}},
      {"csp", [&] { clearSprite(e(), 2); }, {258}},
      {"cl", [&] { clearStand(e(), -1); }, {}},
      {"csp -1", [&] { loadSprite(e(), 7, kCells, 0, 0, {}, true); clearSprite(e(), -1); }, {}},
      {"bg clears the standing pictures",
       [&] {
         loadStand(e(), 0, kCells);
         finishBackground(e());
       },
       {}},
      {"the reset", [&] { loadSprite(e(), 1, kCells, 0, 0, {}, true); resetGraphics(e()); }, {}},
  };
  for (const Step& s : steps) {
    s.run();
    EXPECT_EQ(listed(), s.want) << s.name;
  }
  // Slots filled directly are listed again as a whole.
  loadSprite(e(), 30, kCells, 0, 0, {}, true);
  // This copy does not go through loadSprite, so the test asks for the new listing itself.
  g().sprites.edit(40) = g().sprites[30];
  listAnimations(e());
  EXPECT_EQ(listed(), (std::vector<int>{30, 40}));
}

}  // namespace
}  // namespace zorv::engine
