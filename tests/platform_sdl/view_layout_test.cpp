/*
 * Pins down the arithmetic that places a 640x480 picture and a strip in a window or on a full
 * screen, and the way back from window positions. layoutView turns a size, two flags and a scale
 * mode into a ViewLayout; toLogical, overPicture, menuArea and toMenuUnits then work from that
 * layout, so a wrong placement also shows up in their tests. openingScale and scaleOverride take
 * no layout and are tested on their own.
 */
#include "platform/sdl/view_layout.h"

#include <gtest/gtest.h>

namespace zorv::platform {
namespace {

bool same(Rect a, Rect b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST(ViewLayout, PictureAndStripPlacement) {
  struct Case {
    const char* name;
    int w, h;
    // In a window the strip takes height from the picture: 1280x1000 at 2x gives 40 rows to the
    // strip and 960 to the picture. In full screen it covers the picture's top rows and has the
    // picture's width, so the picture stays where it is without a strip.
    bool full, strip;
    ScaleMode mode;
    double scale;
    // Rows without a strip leave stripRect as {}, so layoutView must return an all-zero strip for
    // them.
    Rect picture, stripRect;
  } cases[] = {
      {"window 1x", 640, 480, false, false, ScaleMode::Integer, 1, {0, 0, 640, 480}, {}},
      {"window 1x with strip", 640, 500, false, true, ScaleMode::Integer, 1, {0, 20, 640, 480}, {0, 0, 640, 20}},
      {"window 2x with strip", 1280, 1000, false, true, ScaleMode::Integer, 2, {0, 40, 1280, 960}, {0, 0, 1280, 40}},
      {"odd window, whole scale, centred", 1000, 800, false, false, ScaleMode::Integer, 1, {180, 160, 640, 480}, {}},
      {"odd window, exact fit", 1000, 800, false, false, ScaleMode::Fit, 1.5625, {0, 25, 1000, 750}, {}},
      {"window smaller than the picture", 320, 240, false, false, ScaleMode::Integer, 0.5, {0, 0, 320, 240}, {}},
      {"strip spans a wide window", 1500, 1000, false, true, ScaleMode::Integer, 2, {110, 40, 1280, 960},
       {0, 0, 1500, 40}},
      {"full screen letterboxed", 1920, 1080, true, false, ScaleMode::Integer, 2, {320, 60, 1280, 960}, {}},
      {"full screen strip over the picture", 1920, 1080, true, true, ScaleMode::Integer, 2, {320, 60, 1280, 960},
       {320, 60, 1280, 40}},
      {"full screen exact fit", 1920, 1080, true, true, ScaleMode::Fit, 2.25, {240, 0, 1440, 1080}, {240, 0, 1440, 45}},
      // Filling: a whole scale where it covers 90% of the exact fit's width or height, else the exact fit.
      {"fill: 1366x768 full screen", 1366, 768, true, false, ScaleMode::Fill, 1.6, {171, 0, 1024, 768}, {}},
      {"fill: 1920x1080 full screen", 1920, 1080, true, false, ScaleMode::Fill, 2.25, {240, 0, 1440, 1080}, {}},
      {"fill: a whole scale close enough", 1400, 1000, true, false, ScaleMode::Fill, 2, {60, 20, 1280, 960}, {}},
      {"fill: 2x window with strip", 1280, 1000, false, true, ScaleMode::Fill, 2, {0, 40, 1280, 960}, {0, 0, 1280, 40}},
      {"fill: maximised window under the strip", 1366, 741, false, true, ScaleMode::Fill, 741.0 / 500, {209, 30, 948, 711},
       {0, 0, 1366, 30}},
      {"fill: window smaller than the picture", 320, 240, false, false, ScaleMode::Fill, 0.5, {0, 0, 320, 240}, {}},
      {"whole steps: 1366x768 full screen", 1366, 768, true, false, ScaleMode::Integer, 1, {363, 144, 640, 480}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewLayout v = layoutView(c.w, c.h, c.full, c.strip, c.mode);
    EXPECT_DOUBLE_EQ(v.scale, c.scale);
    EXPECT_TRUE(same(v.picture, c.picture)) << v.picture.x << "," << v.picture.y << " " << v.picture.w << "x" << v.picture.h;
    EXPECT_TRUE(same(v.strip, c.stripRect)) << v.strip.x << "," << v.strip.y << " " << v.strip.w << "x" << v.strip.h;
  }
  // uiScale is a whole number even where the picture's scale is not: 2.25 gives 2, and 0.5 still
  // gives 1.
  EXPECT_EQ(layoutView(1920, 1080, true, true, ScaleMode::Fit).uiScale, 2);
  EXPECT_EQ(layoutView(320, 240, false, false, ScaleMode::Integer).uiScale, 1);
}

TEST(ViewLayout, WindowPixelsBackToClientPixels) {
  // Named variables, because the table's rows hold references to these layouts. Their pictures
  // start at (0, 40), (320, 60) and (0, 25), at scales 2, 2 and 1.5625.
  ViewLayout window2x = layoutView(1280, 1000, false, true, ScaleMode::Integer);
  ViewLayout full = layoutView(1920, 1080, true, false, ScaleMode::Integer);
  ViewLayout fit = layoutView(1000, 800, false, false, ScaleMode::Fit);
  struct Case {
    const char* name;
    const ViewLayout& v;
    double px, py;
    int x, y;
  } cases[] = {
      {"inside, 2x", window2x, 201, 141, 100, 50},
      {"first pixel of a 2x pixel", window2x, 200, 140, 100, 50},
      {"last pixel of a 2x pixel", window2x, 201.9, 141.9, 100, 50},
      {"bottom-right corner", window2x, 1279.5, 999.5, 639, 479},
      {"over the strip: clamped to the top line", window2x, 300, 10, 150, 0},
      {"outside the window: clamped", window2x, 5000, -50, 639, 0},
      {"left letterbox: nearest edge", full, 10, 500, 0, 220},
      {"fractional scale", fit, 500, 400, 320, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int x = -1, y = -1;
    // The picture's origin comes off before the division by the scale, and the result is cut down,
    // then held to 0..639 and 0..479. Window pixel (201, 141) gives 201 / 2 = 100 and (141 - 40) /
    // 2 = 50.
    toLogical(c.v, c.px, c.py, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  // toLogical clamps this same point to (150, 0), which looks like a hit on the top line; only
  // overPicture tells the two apart.
  EXPECT_FALSE(overPicture(window2x, 300, 10));  // the strip
  EXPECT_TRUE(overPicture(window2x, 300, 50));
  EXPECT_FALSE(overPicture(full, 10, 500));  // the letterbox
}

TEST(ViewLayout, MenuUnitsFollowTheStrip) {
  ViewLayout window2x = layoutView(1280, 1000, false, true, ScaleMode::Integer);
  int w = 0, h = 0, x = 0, y = 0;
  menuArea(window2x, 1000, w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 500);
  toMenuUnits(window2x, 25, 21, x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 10);
  // In full screen the strip sits on the letterboxed picture.
  ViewLayout full = layoutView(1920, 1080, true, true, ScaleMode::Integer);
  // The area runs from the strip's top to the bottom of the screen: (1080 - 60) / 2 = 510 units
  // high, and as wide as the strip, 1280 / 2 = 640.
  menuArea(full, 1080, w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 510);
  toMenuUnits(full, 320 + 24, 60 + 20, x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 10);
}

// A window opens as large as fits a tenth inside the desktop's usable area, at a whole scale.
TEST(ViewLayout, TheOpeningScale) {
  struct Case {
    int w, h, scale;
  } cases[] = {{1920, 1080, 2}, {1920, 1040, 1}, {1280, 1024, 1}, {2560, 1440, 2}, {3840, 2160, 4},
               {800, 600, 1},   {640, 480, 1},   {0, 0, 1},       {-5, 100000, 1}};
  // 1920x1080 and 1920x1040 lie on either side of a limit: nine tenths of the height is 972 and
  // 936, and 2x needs 960. Sizes too small for 1x, zero or negative still give 1.
  for (const Case& c : cases) EXPECT_EQ(openingScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(ViewLayout, TheEnvironmentsOverride) {
  std::string why;
  EXPECT_EQ(scaleOverride(nullptr, &why), std::nullopt);
  EXPECT_EQ(scaleOverride("", &why), std::nullopt);
  EXPECT_EQ(scaleOverride("fill", &why), ScaleMode::Fill);
  EXPECT_EQ(scaleOverride("whole", &why), ScaleMode::Integer);
  EXPECT_EQ(scaleOverride("fit", &why), ScaleMode::Fit);
  // Must come before the rejected value below, which fills why; up to here no call may have left a
  // message.
  EXPECT_TRUE(why.empty()) << why;
  EXPECT_EQ(scaleOverride("2", &why), std::nullopt);
  EXPECT_EQ(why, "ZORV_SCALE=2 is none of fill, whole and fit; it is ignored");
}

}  // namespace
}  // namespace zorv::platform
