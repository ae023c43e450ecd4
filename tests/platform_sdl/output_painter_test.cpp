// The window's own pixels as the SDL backend paints them: parts of the picture at whole scales, the
// whole picture at any scale, and the canvases of the menu and the boxes over it.
#include "platform/sdl/output_painter.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorv::platform {
namespace {

constexpr uint32_t kUntouched = 0x123456;

// An output of its own size with a pitch wider than its rows, so that rows are told apart.
struct Output {
  Output(int w, int h) : pitchPixels(w + 3), pixels(static_cast<size_t>(pitchPixels) * h, kUntouched) {
    out = OutputPixels{pixels.data(), pitchPixels * 4, w, h};
  }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * pitchPixels + x]; }
  int pitchPixels;
  std::vector<uint32_t> pixels;
  OutputPixels out;
};

ClientImage numbered() {
  ClientImage c;
  std::vector<uint8_t> bgr(640 * 480 * 3);
  for (size_t i = 0; i < bgr.size(); ++i) bgr[i] = static_cast<uint8_t>(i * 13 + i / 1920);
  c.blitBottomUp24(bgr.data(), 640, 480, 640 * 3, Rect{0, 0, 640, 480}, 0, 0);
  return c;
}

TEST(OutputPainter, APartOfThePictureIsPaintedInBlocksAndNothingElse) {
  const ClientImage picture = numbered();
  struct Case {
    int scale, atX, atY;
    Rect part;
    int outW, outH;
    Rect painted;
  } cases[] = {
      {1, 0, 0, {10, 20, 30, 5}, 640, 480, {10, 20, 30, 5}},
      {2, 0, 40, {100, 50, 27, 26}, 1280, 1000, {200, 140, 54, 52}},
      {3, 5, 7, {0, 0, 4, 4}, 40, 40, {5, 7, 12, 12}},
      // Cut at the output's right and bottom edges, and a part partly off the picture.
      {2, 0, 0, {630, 470, 20, 20}, 1270, 950, {1260, 940, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Output o(c.outW, c.outH);
    const Rect got = paintPicturePart(o.out, picture, c.part, c.atX, c.atY, c.scale);
    EXPECT_EQ(got.x, c.painted.x);
    EXPECT_EQ(got.y, c.painted.y);
    EXPECT_EQ(got.w, c.painted.w);
    EXPECT_EQ(got.h, c.painted.h);
    for (int y = 0; y < c.outH; ++y)
      for (int x = 0; x < c.outW; ++x) {
        const bool inside = x >= got.x && y >= got.y && x < got.x + got.w && y < got.y + got.h;
        const uint32_t want = inside ? picture.at((x - c.atX) / c.scale, (y - c.atY) / c.scale) : kUntouched;
        ASSERT_EQ(o.at(x, y), want) << x << "," << y;
      }
  }
}

TEST(OutputPainter, TheWholePictureAtAnyScale) {
  // Left half red, right half blue.
  ClientImage picture;
  std::vector<uint32_t> halves(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) halves[static_cast<size_t>(y) * 640 + x] = x < 320 ? 0xFF0000 : 0x0000FF;
  picture.blitTopDown32(halves.data(), 640, 480, Rect{0, 0, 640, 480}, 0, 0, 1);

  // A whole scale is blocks, exactly.
  Output twice(1300, 960);
  paintPicture(twice.out, picture, Rect{10, 0, 1280, 960});
  EXPECT_EQ(twice.at(9, 0), kUntouched);
  EXPECT_EQ(twice.at(10 + 639, 959), 0xFF0000u);
  EXPECT_EQ(twice.at(10 + 640, 959), 0x0000FFu);
  EXPECT_EQ(twice.at(1289, 0), 0x0000FFu);
  EXPECT_EQ(twice.at(1290, 0), kUntouched);

  // Any other scale is filtered: plain areas stay plain, the edge goes over in between, and nothing
  // outside the picture's place (or the output) is touched.
  Output fit(1000, 700);
  paintPicture(fit.out, picture, Rect{100, 10, 900, 675});
  EXPECT_EQ(fit.at(99, 300), kUntouched);
  EXPECT_EQ(fit.at(100, 300), 0xFF0000u);
  EXPECT_EQ(fit.at(999, 684), 0x0000FFu);
  EXPECT_EQ(fit.at(500, 9), kUntouched);
  EXPECT_EQ(fit.at(500, 685), kUntouched);
  const uint32_t edge = fit.at(100 + 450, 300);
  EXPECT_GT(edge & 0xFF, 0u);
  EXPECT_GT(edge >> 16, 0u);
  for (int x = 100; x < 1000; ++x) EXPECT_EQ(fit.at(x, 300) & 0x00FF00, 0u) << x;
}

TEST(OutputPainter, CanvasesAreMixedByTheirAlphaAndStretched) {
  Canvas c;
  c.resize(3, 1);
  c.pixels = {0xFF00FF00u, 0x00FFFFFFu, 0x80FFFFFFu};
  Output o(8, 3);
  fillOutput(o.out, Rect{0, 0, 8, 3}, 0x000000);
  paintCanvas(o.out, c, Rect{1, 1, 6, 2});  // each canvas pixel 2 x 2
  EXPECT_EQ(o.at(0, 1), 0u);
  EXPECT_EQ(o.at(1, 1), 0x00FF00u);
  EXPECT_EQ(o.at(2, 2), 0x00FF00u);
  EXPECT_EQ(o.at(3, 1), 0u);         // alpha 0 leaves the picture
  EXPECT_EQ(o.at(5, 2), 0x808080u);  // alpha 128 of white over black
  EXPECT_EQ(o.at(7, 1), 0u);
  EXPECT_EQ(o.at(1, 0), 0u);
  // Clipped to the output.
  paintCanvas(o.out, c, Rect{6, 2, 30, 30});
  EXPECT_EQ(o.at(7, 2), 0x00FF00u);
}

}  // namespace
}  // namespace zorv::platform
