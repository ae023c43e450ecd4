// The window's own pixels as the SDL backend paints them: parts of the picture at whole scales, the
// composed picture at any scale, and the canvases of the menu and the boxes over it.
#include "platform/sdl/output_painter.h"
#include "platform/sdl/view_layout.h"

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

// The picture enlarged by a whole number (as the window keeps it above 1x) and shown at any scale:
// copied at its own size, else reduced exactly as the sharp filter reduces; a part painted alone
// matches the whole picture there and stays inside the area the layout gives for it.
TEST(OutputPainter, TheComposedPictureAtAnyScale) {
  const ClientImage picture = numbered();
  const PixelsIn client{picture.data(), 640, 480, 640};
  std::vector<uint32_t> twice(1280 * 960);
  enlargeNearest(client, PixelsOut{twice.data(), 1280, 960, 1280}, 2, Rect{0, 0, 640, 480});
  const PixelsIn composed{twice.data(), 1280, 960, 1280};
  struct Case {
    const char* name;
    int outW, outH;
    Rect at;
  } cases[] = {
      {"2x, copied", 1300, 960, {10, 0, 1280, 960}},
      {"1.4x, reduced", 1000, 700, {52, 14, 896, 672}},
      {"1.6x, full screen of 1366x768", 1366, 768, {171, 0, 1024, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> want(static_cast<size_t>(c.at.w) * c.at.h);
    scaleSharp(client, PixelsOut{want.data(), c.at.w, c.at.h, c.at.w});
    auto expected = [&](int x, int y, Rect painted) {
      const bool inside = x >= painted.x && y >= painted.y && x < painted.x + painted.w && y < painted.y + painted.h;
      return inside ? want[static_cast<size_t>(y - c.at.y) * c.at.w + (x - c.at.x)] : kUntouched;
    };
    Output whole(c.outW, c.outH);
    const Rect all = paintComposed(whole.out, composed, c.at, Rect{0, 0, 1280, 960});
    EXPECT_TRUE(all.x == c.at.x && all.y == c.at.y && all.w == c.at.w && all.h == c.at.h);
    for (int y = 0; y < c.outH; ++y)
      for (int x = 0; x < c.outW; ++x) ASSERT_EQ(whole.at(x, y), expected(x, y, c.at)) << x << "," << y;

    const Rect clientPart{101, 37, 9, 14};
    Output part(c.outW, c.outH);
    const Rect got = paintComposed(part.out, composed, c.at, Rect{clientPart.x * 2, clientPart.y * 2, 18, 28});
    ViewLayout layout;
    layout.picture = c.at;
    const Rect area = pictureArea(layout, clientPart);
    EXPECT_GT(got.w, 0);
    EXPECT_TRUE(got.x >= area.x && got.y >= area.y && got.x + got.w <= area.x + area.w && got.y + got.h <= area.y + area.h)
        << got.x << "," << got.y << " " << got.w << "x" << got.h;
    for (int y = 0; y < c.outH; ++y)
      for (int x = 0; x < c.outW; ++x) ASSERT_EQ(part.at(x, y), expected(x, y, got)) << x << "," << y;
  }
  // A place that leaves the output is not painted at all.
  Output small(600, 400);
  const Rect none = paintComposed(small.out, composed, Rect{0, 0, 1024, 768}, Rect{0, 0, 1280, 960});
  EXPECT_EQ(none.w, 0);
  EXPECT_EQ(small.at(599, 399), kUntouched);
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
