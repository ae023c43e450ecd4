// The display list and its blitters in this build's frame buffer: blend rules, transparency,
// mirroring, rotation, clipping, priorities and the half-size build's scaling.
#include "tests/player/gfx_harness.h"

namespace zorv::player {
namespace {

using testing::Gfx;

// A row of distinct pixels: values 0..w-1 except that every 4th is 255 (transparent), palette
// entry i = 0x00i0i0 + i.
cgbuild::CgFile stripe(int w, int h = 1) {
  cgbuild::CgFile f;
  f.images.push_back(testing::image(w, h, [](int x, int y) { return x % 4 == 3 ? 255 : x + 16 * y; }));
  f.palette = testing::palette([](int i) { return i == 255 ? 0xFFFFFF : 0x100000 * (i % 16) + 0x10 * (i / 16) + 1; });
  f.cells.push_back(testing::wholeCell(f.images[0], 0, 1));
  f.cells.push_back(testing::wholeCell(f.images[0], 0, 2));
  return f;
}

class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    g.setCg(stripe(8, 2));
    ASSERT_EQ(g.graphics.cgs().loadCg(1), 0);
  }
  uint32_t colour(int p) const { return stripe(8, 2).palette[p]; }
  Gfx g;
};

TEST_F(Render, BlendRulesAndTransparency) {
  const uint32_t back = 0x406080;
  struct Case {
    uint32_t flags;
    uint32_t cell;
    uint32_t (*rule)(uint32_t d, uint32_t c);
  } cases[] = {
      {0x000, 0x10000, [](uint32_t, uint32_t c) { return c; }},
      {0x100, 0x10000, [](uint32_t d, uint32_t c) { return ((d & 0xFEFEFE) + (c & 0xFEFEFE)) >> 1; }},
      {0x200, 0x10000, [](uint32_t d, uint32_t c) { return d + c; }},
      {0x000, 0x10001, [](uint32_t, uint32_t c) { return c; }},
      {0x100, 0x10001, [](uint32_t d, uint32_t c) { return ((d & 0xFEFEFE) + (c & 0xFEFEFE)) >> 1; }},
      {0x200, 0x10001, [](uint32_t d, uint32_t c) { return d + c; }},
      {0x300, 0x10000, nullptr},  // blends above 2 draw nothing
  };
  for (const Case& c : cases) {
    g.background(back);
    // At scale 2 (4 in the half-size build), so that every frame pixel maps to one source pixel.
    float scale = 2.0f * kLogicalPerPixel;
    g.frameOf([&] { g.draw(c.cell, 100, 100, c.flags, 1, scale, scale); });
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 8; ++x) {
        int p = x % 4 == 3 ? 255 : x + 16 * y;
        bool skipped = c.rule == nullptr || (p == 255 && c.cell == 0x10000);
        uint32_t expected = skipped ? back : c.rule(back, colour(p));
        EXPECT_EQ(g.at(Gfx::px(100) + 2 * x + 1, Gfx::px(100) + 2 * y + 1), expected)
            << "flags " << c.flags << " cell " << c.cell << " at " << x << ", " << y;
      }
  }
}

TEST_F(Render, AddingCarriesIntoTheNextChannel) {
  cgbuild::CgFile f;
  f.images.push_back(testing::image(1, 1, [](int, int) { return 0; }));
  f.palette = testing::palette([](int) { return 0xF00000; });
  f.cells.push_back(testing::wholeCell(f.images[0]));
  g.setCg(f);
  ASSERT_EQ(g.graphics.cgs().loadCg(1), 0);
  g.background(0x200000);
  g.frameOf([&] { g.draw(0x10000, 100, 100, 0x200, 1, kLogicalPerPixel, kLogicalPerPixel); });
  EXPECT_EQ(g.at(Gfx::px(100), Gfx::px(100)), 0x01100000u);
}

TEST_F(Render, MirroredPartsRunFromTheRightEdge) {
  float s = kLogicalPerPixel;
  g.frameOf([&] {
    g.draw(0x10001, 100, 100, kFlagMirrorX, 1, s, s);
    g.draw(0x10001, 100, 200, kFlagMirrorY, 1, s, s);
  });
  // Mirrored horizontally the part covers the 8 pixels left of x and starts from source column 7.
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(g.at(Gfx::px(100) - 8 + x, Gfx::px(100)), colour(7 - x == 3 || 7 - x == 7 ? 255 : 7 - x)) << x;
    EXPECT_EQ(g.at(Gfx::px(100) - 8 + x, Gfx::px(100) + 1), colour(7 - x == 3 || 7 - x == 7 ? 255 : 7 - x + 16));
  }
  // Mirrored vertically, the rows swap above y.
  EXPECT_EQ(g.at(Gfx::px(100), Gfx::px(200) - 2), colour(16));
  EXPECT_EQ(g.at(Gfx::px(100), Gfx::px(200) - 1), colour(0));
}

TEST_F(Render, PriorityOrderAndBuckets) {
  // Later requests at one priority are drawn first, so the earlier ones end on top; priority 1024
  // files under bucket 0 and is drawn after priority 1; 1023 is drawn first of all.
  cgbuild::CgFile f;
  for (int k = 0; k < 4; ++k) f.images.push_back(testing::image(4, 4, [k](int, int) { return k; }));
  f.palette = testing::palette([](int i) { return 0x111111 * (i + 1); });
  for (int k = 0; k < 4; ++k) f.cells.push_back(testing::wholeCell(f.images[k], k, 2));
  g.setCg(f);
  ASSERT_EQ(g.graphics.cgs().loadCg(1), 0);
  float s = kLogicalPerPixel;
  g.frameOf([&] {
    g.draw(0x10000, 100, 100, 0, 5, s, s);
    g.draw(0x10001, 100, 100, 0, 5, s, s);
    g.draw(0x10002, 200, 100, 0, 1024, s, s);
    g.draw(0x10003, 200, 100, 0, 1, s, s);
    g.draw(0x10001, 300, 100, 0, 0, s, s);
    g.draw(0x10002, 300, 100, 0, 1023, s, s);
  });
  EXPECT_EQ(g.at(Gfx::px(100) + 1, Gfx::px(100) + 1), 0x111111u);
  EXPECT_EQ(g.at(Gfx::px(200) + 1, Gfx::px(100) + 1), 0x333333u);
  EXPECT_EQ(g.at(Gfx::px(300) + 1, Gfx::px(100) + 1), 0x222222u);
}

TEST_F(Render, ClipRectangleBetweenTwoPriorities) {
  cgbuild::CgFile f;
  f.images.push_back(testing::image(100, 100, [](int, int) { return 0; }));
  f.palette = testing::palette([](int i) { return i == 0 ? 0xFF0000 : 0; });
  f.cells.push_back(testing::wholeCell(f.images[0], 0, 2));
  g.setCg(f);
  ASSERT_EQ(g.graphics.cgs().loadCg(1), 0);
  g.background(0x000040);
  float s = 2;  // 200 x 200 logical
  g.frameOf([&] {
    g.graphics.list().fileClip(50, 140, 140, 160, 160);  // sets the clip for what lies below 50
    g.graphics.list().fileClip(10, 0, 0, 640, 480);     // and sets it back above 10
    g.draw(0x10000, 100, 100, 0, 30, s, s);              // clipped
    g.draw(0x10000, 400, 100, 0, 60, s, s);              // drawn before the clip
    g.draw(0x10000, 400, 250, 0, 5, s, s);               // drawn after it is set back
  });
  auto red = [&](int lx, int ly) { return g.at(Gfx::px(lx), Gfx::px(ly)) == 0xFF0000u; };
  EXPECT_TRUE(red(140, 140));
  EXPECT_TRUE(red(158, 158));
  EXPECT_FALSE(red(138, 150));
  EXPECT_FALSE(red(150, 162));
  EXPECT_TRUE(red(400, 100));
  EXPECT_TRUE(red(590, 290));
  EXPECT_TRUE(red(590, 440));
}

TEST_F(Render, EdgesAndVisibility) {
  // Row 0, column 0 and the last row and column are never drawn; a part wholly left of x = 1 or
  // above y = 1 is not filed at all.
  cgbuild::CgFile f;
  f.images.push_back(testing::image(700, 500, [](int, int) { return 1; }));
  f.images.push_back(testing::image(4, 4, [](int, int) { return 1; }));
  f.palette = testing::palette([](int) { return 0xFFFFFF; });
  f.cells.push_back(testing::wholeCell(f.images[0], 0, 2));
  f.cells.push_back(testing::wholeCell(f.images[1], 1, 2));
  g.setCg(f);
  ASSERT_EQ(g.graphics.cgs().loadCg(1), 0);
  g.frameOf([&] {
    g.draw(0x10000, -10, -10);
    g.draw(0x10001, -4, 100);
    g.draw(0x10001, 100, -3.5f);
  });
  EXPECT_EQ(g.at(0, 0), 0u);
  EXPECT_EQ(g.at(kFrameWidth - 1, 10), 0u);
  EXPECT_EQ(g.at(10, kFrameHeight - 1), 0u);
  EXPECT_EQ(g.at(1, 1), 0xFFFFFFu);
  EXPECT_EQ(g.at(kFrameWidth - 2, kFrameHeight - 2), 0xFFFFFFu);
  EXPECT_EQ(g.graphics.list().used(), 2);  // the head and the big cell
}

TEST_F(Render, RotatedParts) {
  // A 40 x 20 picture with a marked corner and edges, at 0, 90 and 30 degrees.
  cgbuild::CgFile f;
  f.images.push_back(testing::image(40, 20, [](int x, int y) {
    if (x < 6 && y < 6) return 2;
    if (x == 0 || y == 0 || x == 39 || y == 19) return 1;
    return (x / 5 + y / 5) % 2 ? 3 : 255;
  }));
  f.palette = testing::palette([](int i) { return i == 1 ? 0xFFFFFF : i == 2 ? 0xFF2020 : i == 3 ? 0x2080FF : 0x444444; });
  f.cells.push_back({"", 0, 0, {{1, -20, -10, 40, 20, 0, 0}}});
  g.setCg(f);
  ASSERT_EQ(g.graphics.cgs().loadCg(1), 0);
  g.background(0x102010);
  float quarter = 16384;
  g.frameOf([&] {
    g.draw(0x10000, 120, 120, 0, 1, 2, 2, 65536);  // a whole turn: the rotated path at angle 0
    g.draw(0x10000, 320, 120, 0, 1, 2, 2, quarter);
    g.draw(0x10000, 520, 120, 0, 1, 2, 2, 65536.0f / 12);
    g.draw(0x10000, 320, 360, kFlagMirrorX | 0x100, 1, 3, 1.5f, -65536.0f / 12);
  });
  // At 90 degrees the marked corner (top left) turns to the top right.
  int cx = Gfx::px(320), cy = Gfx::px(120);
  EXPECT_EQ(g.at(cx + Gfx::px(16), cy - Gfx::px(36)), 0xFF2020u);
  EXPECT_NE(g.at(cx - Gfx::px(16), cy - Gfx::px(36)), 0xFF2020u);
  g.expectGolden("rotated");
}

TEST_F(Render, HalfSizeBuildHalvesCellsAndTakesEveryOtherPixel) {
  cgbuild::CgFile f;
  f.images.push_back(testing::image(8, 8, [](int x, int y) { return x + 8 * y; }));
  f.palette = testing::palette([](int i) { return i; });
  f.cells.push_back(testing::wholeCell(f.images[0], 0, 2));
  g.setCg(f);
  ASSERT_EQ(g.graphics.cgs().loadCg(1), 0);
  g.background(0xFF0000);
  g.frameOf([&] { g.draw(0x10000, 100, 100); });
  int covered = 0;
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x) covered += g.at(x, y) != 0xFF0000u;
  if constexpr (kFrameWidth == 320) {
    EXPECT_EQ(covered, 16);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(g.at(50 + x, 50 + y), static_cast<uint32_t>(2 * x + 1 + 8 * (2 * y + 1)));
  } else {
    EXPECT_EQ(covered, 64);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_EQ(g.at(100 + x, 100 + y), static_cast<uint32_t>(x + 8 * y));
  }
}

TEST_F(Render, ListBuffersAndOverflow) {
  DisplayList& list = g.graphics.list();
  // Nothing completed: the frame keeps its picture.
  g.frame.assign(g.frame.size(), 0x777777);
  g.graphics.render(g.frame.data());
  EXPECT_EQ(g.at(5, 5), 0x777777u);
  // 2047 commands fit in a tick; the rest go nowhere.
  list.beginList();
  list.setDrawTick(true);
  for (int i = 0; i < 3000; ++i) g.draw(0x10001, 100, 100);
  EXPECT_EQ(list.used(), kListCommands);
  list.endList();
  // A list completed later replaces one not yet rendered.
  list.beginList();
  list.endList();
  EXPECT_EQ(list.state(0) + list.state(1), 2);
  g.graphics.render(g.frame.data());
  EXPECT_EQ(g.at(Gfx::px(100), Gfx::px(100)), 0u);
  // Off the draw tick a request files nothing.
  list.beginList();
  list.setDrawTick(false);
  g.draw(0x10001, 100, 100);
  EXPECT_EQ(list.used(), 1);
}

}  // namespace
}  // namespace zorv::player
