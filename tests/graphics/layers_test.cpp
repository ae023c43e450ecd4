/*
 * Fills sprite and standing slots by hand, composes a region and reads single pixels of
 * composeSurface to check stacking order, clipping, the background window and the filters. Further
 * tests cover how marks grow in dirtyRect. The Animation fixture builds on the same one: it puts a
 * three-cell sprite in slot 0, moves the clock on, calls animateTick and compares the current cell
 * with what the window shows.
 */
#include <gtest/gtest.h>

#include "engine/graphics/layers.h"
#include "engine/graphics/mul_table.h"
#include "tests/graphics/pictures.h"
#include "tests/support/script_harness.h"

namespace zorv::engine {
namespace {

using testing::firstDifference;
using testing::pixelAt;
using testing::solidPicture;

class Layers : public ::testing::Test {
 protected:
  Engine& e() { return t_->engine(); }
  GraphicsState& g() { return t_->engine().graphics; }
  // Writes the slot directly, without marking or listing anything; the tests therefore pass
  // compose its region themselves.
  void sprite(int n, uint32_t rgb, int x, int y, int w = 10, int h = 10) {
    SpriteSlot& sp = g().sprites.edit(n);
    sp.name = "s";
    sp.visible = 1;
    sp.x = x, sp.y = y;
    sp.surface = solidPicture(w, h, rgb);
  }
  void stand(int n, uint32_t rgb, int x, int y) {
    StandSlot& st = g().stands.edit(n);
    st.name = "t";
    st.x = x, st.y = y;
    st.surface = solidPicture(10, 10, rgb);
  }
  std::unique_ptr<testing::ScriptHarness> t_ = std::make_unique<testing::ScriptHarness>();
};

// Lower sprite numbers lie in front; humanz decides which sprites lie behind the standing pictures.
TEST_F(Layers, SpritesAndStandingPicturesInTheirOrder) {
  // The three overlap in a row: sprite 5 covers x 0 to 9, the standing picture 5 to 14, sprite 3 8
  // to 17. So x = 6 tells the first two apart, and all three meet at x = 9.
  sprite(5, 0xFF0000, 0, 0);
  stand(0, 0x0000FF, 5, 0);
  sprite(3, 0x00FF00, 8, 0);
  compose(e(), kWholeScreen);
  EXPECT_EQ(pixelAt(g().composeSurface, 6, 0), 0xFF0000u);  // sprite 5 over the standing picture
  EXPECT_EQ(pixelAt(g().composeSurface, 9, 0), 0x00FF00u);  // sprite 3 over sprite 5
  // Sprite 5 has a number above 4 and falls behind the standing picture; sprite 3 stays in front.
  g().humanz = 4;
  compose(e(), kWholeScreen);
  EXPECT_EQ(pixelAt(g().composeSurface, 6, 0), 0x0000FFu);  // sprite 5 now behind it
  EXPECT_EQ(pixelAt(g().composeSurface, 9, 0), 0x00FF00u);  // sprite 3 still in front
  g().sprites.edit(3).visible = 0;
  compose(e(), kWholeScreen);
  EXPECT_EQ(pixelAt(g().composeSurface, 9, 0), 0x0000FFu);
}

TEST_F(Layers, ComposeTouchesOnlyItsRegion) {
  g().bgSurface = solidPicture(640, 480, 0x808080);
  // The sprite covers the whole screen, so a pixel that is still 0 afterwards was not composed.
  sprite(0, 0xFF0000, 0, 0, 640, 480);
  // The region's edges are inclusive: (30, 40) is drawn, column 31 and row 41 are not.
  compose(e(), {10, 20, 30, 40});
  EXPECT_EQ(pixelAt(g().composeSurface, 10, 20), 0xFF0000u);
  EXPECT_EQ(pixelAt(g().composeSurface, 30, 40), 0xFF0000u);
  EXPECT_EQ(pixelAt(g().composeSurface, 31, 40), 0u);
  EXPECT_EQ(pixelAt(g().composeSurface, 30, 41), 0u);
  EXPECT_EQ(pixelAt(g().composeSurface, 9, 20), 0u);
}

TEST_F(Layers, BackgroundWindowShowsTheBackgroundOffsetOnBlack) {
  g().bgSurface = solidPicture(100, 50, 0x112233);
  // One white pixel marks the background's own origin, which must land on the window's corner.
  testing::setPixel(g().bgSurface, 0, 0, 0xFFFFFF);
  // Given as x, y, width and height: the last pixel shown is (200 + 100 - 1, 100 + 50 - 1) = (299,
  // 149).
  g().bgWindow = {200, 100, 100, 50};
  // White beforehand, so black around the window proves that compose paints there too.
  g().composeSurface.fill(0, 0, 640, 480, 0x00FFFFFF);
  compose(e(), kWholeScreen);
  EXPECT_EQ(pixelAt(g().composeSurface, 200, 100), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(g().composeSurface, 299, 149), 0x112233u);
  EXPECT_EQ(pixelAt(g().composeSurface, 300, 149), 0u);
  EXPECT_EQ(pixelAt(g().composeSurface, 199, 100), 0u);
  EXPECT_EQ(pixelAt(g().composeSurface, 250, 150), 0u);
}

// The filters and their order with nega 1 (before the grey) and 2 (after it), on one known pixel.
TEST_F(Layers, FiltersAndTheirOrderAroundNega) {
  const uint32_t colour = 0x306090;  // r 0x30, g 0x60, b 0x90
  // Plain average of the channels: (0x30 + 0x60 + 0x90) / 3 = 0x60, and for the inverted colour
  // 0xCF9F6F it is 0x9F.
  auto grey = [](uint32_t c) { return ((c & 0xFF) + ((c >> 8) & 0xFF) + (c >> 16)) / 3; };
  const uint32_t inverted = 0xFFFFFF - colour;
  // With a red tint the order shows: inverting first gives 0x9F0000, inverting last gives 0xFFFFFF
  // - 0x600000 = 0x9FFFFF. The mixed tint scales grey 96 per channel, rounding down: 96 * 128 /
  // 255 = 48, 96 * 255 / 255 = 96, 96 * 64 / 255 = 24, so 0x306018. Without monochrome the tint of
  // 0 must have no effect.
  struct Case {
    bool mono;
    uint32_t tint;
    int nega;
    uint32_t want;
  } cases[] = {
      {true, 0xFFFFFF, 0, grey(colour) * 0x010101},
      {false, 0, 1, inverted},
      {true, 0xFF0000, 1, static_cast<uint32_t>(mulTable[grey(inverted)][255]) << 16},
      {true, 0xFF0000, 2, 0xFFFFFF - (static_cast<uint32_t>(mulTable[grey(colour)][255]) << 16)},
      {true, 0x80FF40, 0, (mulTable[grey(colour)][0x80] << 16) | (mulTable[grey(colour)][0xFF] << 8) | mulTable[grey(colour)][0x40]},
  };
  g().bgSurface = solidPicture(640, 480, colour);
  for (const Case& c : cases) {
    g().screen.edit().monochrome = c.mono;
    g().screen.edit().tintR = static_cast<uint8_t>(c.tint >> 16), g().screen.edit().tintG = static_cast<uint8_t>(c.tint >> 8),
    g().screen.edit().tintB = static_cast<uint8_t>(c.tint);
    g().screen.edit().negaMode = c.nega;
    compose(e(), kWholeScreen);
    EXPECT_EQ(pixelAt(g().composeSurface, 100, 100), c.want) << std::hex << c.tint << " nega " << c.nega;
  }
}

// A whole-screen pass runs as one loop; it must give what the same region composed in parts gives.
TEST_F(Layers, WholeScreenAndPartialCompositionAgree) {
  // A fixed seed repeats the same random sequence in each run, so a failure can be reproduced.
  std::mt19937 rng(5);
  g().bgSurface = testing::randomPicture(rng, 640, 480);
  sprite(7, 0x00FF00, 100, 100, 50, 50);
  // Only four colours, so that the LeftUp key matches many pixels and both passes must leave gaps.
  g().sprites.edit(7).surface = testing::randomPicture(rng, 50, 50, 4);
  g().sprites.edit(7).surface.transMode = TransMode::LeftUp;
  g().screen.edit().monochrome = true;
  g().screen.edit().tintR = 200, g().screen.edit().tintG = 100, g().screen.edit().tintB = 50;
  g().screen.edit().negaMode = 2;
  compose(e(), kWholeScreen);
  Surface whole = g().composeSurface;
  g().composeSurface.fill(0, 0, 640, 480, 0);
  // The left half and two right quarters cover the screen without a gap; a missed pixel would stay
  // black from the fill above.
  for (InclusiveRect r : {InclusiveRect{0, 0, 319, 479}, InclusiveRect{320, 0, 639, 239}, InclusiveRect{320, 240, 639, 479}})
    compose(e(), r);
  EXPECT_EQ(firstDifference(g().composeSurface, whole), "");
}

TEST_F(Layers, MarkDirtyGrowsFromEmptyAndStaysOnTheScreen) {
  // The steps add to one rectangle. The second gives min(10, 5) = 5, min(20, 25) = 20, max(30, 12)
  // = 30 and max(40, 50) = 50; the last two are cut to the screen, 0 to 639 and 0 to 479.
  struct Step {
    int64_t l, t, r, b;
    InclusiveRect want;
  } steps[] = {
      {10, 20, 30, 40, {10, 20, 30, 40}},
      {5, 25, 12, 50, {5, 20, 30, 50}},
      {-100, -5, 2000, 10, {0, 0, 639, 50}},
      {600, 470, 700, 900, {0, 0, 639, 479}},
  };
  for (const Step& s : steps) {
    markDirty(e(), s.l, s.t, s.r, s.b);
    EXPECT_EQ(g().dirtyRect, s.want);
  }
  g().dirtyRect = {};
  Surface pic = solidPicture(30, 20, 0);
  // Three cells share the 30 columns, so one is 10 wide and the right edge is 100 + 10 + 1 = 111.
  pic.cells = 3;
  markPicture(e(), pic, 100, 50);
  EXPECT_EQ(g().dirtyRect, (InclusiveRect{100, 50, 111, 71}));  // one cell wide, plus one
}

class Animation : public Layers {
 protected:
  // Sprite 0: three cells of 10 x 10, cell i coloured i + 1, shown `ms` each.
  void animated(int loopMode, int ms = 100) {
    // Cell 0 keeps this colour; the loop repaints columns 10 to 29 for the other two.
    Surface s = solidPicture(30, 10, 0x000001);
    for (int x = 10; x < 30; ++x)
      for (int y = 0; y < 10; ++y) testing::setPixel(s, x, y, x < 20 ? 0x000002 : 0x000003);
    s.cells = 3;
    s.cellTime = ms;
    s.loopMode = loopMode;
    // Counting starts now, so the first change falls due one cell time later.
    s.animStart = t_->now();
    g().sprites.edit(0).name = "a";
    g().sprites.edit(0).visible = 1;
    g().sprites.edit(0).x = 5, g().sprites.edit(0).y = 5;
    g().sprites.edit(0).surface = s;
    // The slot was filled without loadSprite, so the animation has to be listed here.
    listAnimations(e());
  }
  // The cells after each of `steps` waits of 101 ms, and what the window showed.
  std::vector<int> run(int steps) {
    std::vector<int> cells;
    for (int i = 0; i < steps; ++i) {
      // Just over the default cell time of 100 ms, so each tick is due exactly one change.
      t_->platform().clock().sleep(101);
      animateTick(e());
      cells.push_back(g().sprites[0].surface.cell);
      // Row 5 is the sprite's top row, and byte 15 is the blue byte of pixel x = 5 at three bytes
      // a pixel, its left edge. The colours are cell + 1, so this byte names the cell on show.
      EXPECT_EQ(t_->windowPicture().rowFromTop(5)[15], g().sprites[0].surface.cell + 1) << "step " << i;
    }
    return cells;
  }
};

TEST_F(Animation, LoopModesWrapStopAndPingPong) {
  // All start from cell 0, which is not in the lists. Mode 1 stays on the last cell; mode 2 turns
  // round at either end without showing the end cell twice.
  const std::pair<int, std::vector<int>> cases[] = {
      {0, {1, 2, 0, 1, 2, 0}},
      {1, {1, 2, 2, 2, 2, 2}},
      {2, {1, 2, 1, 0, 1, 2}},
      {7, {1, 2, 0, 1, 2, 0}},  // an undefined loop mode wraps
  };
  for (const auto& [mode, want] : cases) {
    // A new harness for each mode, so that no clock time or cell carries over.
    t_ = std::make_unique<testing::ScriptHarness>();
    animated(mode);
    EXPECT_EQ(run(6), want) << "loop mode " << mode;
  }
}

TEST_F(Animation, AStoppedAnimationIsNotRedrawn) {
  animated(1);
  // Two steps bring it to its last cell; the three after that must present nothing.
  run(2);
  int presents = t_->presents();
  run(3);
  EXPECT_EQ(t_->presents(), presents);
}

TEST_F(Animation, PerCellTimesAndWaitingInputDelayTheTick) {
  animated(0);
  Surface& s = g().sprites.edit(0).surface;
  // With -1 here the times in cellTimes count, one for each cell.
  s.cellTime = -1;
  s.cellTimes = {50, 300, 50};
  t_->platform().clock().sleep(51);
  animateTick(e());
  EXPECT_EQ(s.cell, 1);
  t_->platform().clock().sleep(200);
  animateTick(e());
  EXPECT_EQ(s.cell, 1);  // cell 1 is shown 300 ms
  // 200 + 101 = 301 ms on cell 1, so the change is due and only the posted click holds it back.
  t_->platform().clock().sleep(101);
  t_->platform().queue().post({platform::MsgKind::LButtonUp, 1, 1});
  animateTick(e());
  EXPECT_EQ(s.cell, 1);  // input first
  platform::Message m;
  // Takes the click out of the queue; the next tick then advances with no further sleep.
  t_->platform().queue().peek(m);
  animateTick(e());
  EXPECT_EQ(s.cell, 2);
}

}  // namespace
}  // namespace zorv::engine
