#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/graphics/mul_table.h"
#include "engine/graphics/surface.h"
#include "tests/graphics/pictures.h"

namespace zorv::engine {
namespace {

using testing::firstDifference;
using testing::pixelAt;
using testing::randomPalettePicture;
using testing::randomPicture;
using testing::setPixel;
using testing::solidPicture;

uint8_t channel(uint32_t rgb, int c) { return static_cast<uint8_t>(rgb >> (8 * c)); }

// The plain table loop, written from the destination side: every destination pixel inside the
// effective clip looks up the source pixel it shows, if any, and applies the mode's formula.
void referenceDraw(const Surface& src, Surface& dst, const InclusiveRect* clip, int x, int y) {
  InclusiveRect c = clip ? *clip : InclusiveRect{0, 0, dst.width - 1, dst.height - 1};
  int left = std::max(c.left, 0), top = std::max(c.top, 0);
  int right = std::min({c.right, 639, dst.width - 1}), bottom = std::min({c.bottom, 479, dst.height - 1});
  const bool eight = src.bitCount() == 8;
  const int cw = src.cellWidth(), first = src.cell * (src.width / src.cells);
  const int L = src.alphaLevel;
  const auto& M = mulTable;
  auto sourceKey = [&](int sx, int sy) -> bool {
    if (src.transMode == TransMode::Copy || src.transMode == TransMode::Alpha) return false;
    if (eight) {
      int index = src.rowFromTop(sy)[sx];
      return src.transMode == TransMode::LeftUp ? index == src.rowFromTop(0)[0] : index == src.keyIndex;
    }
    uint32_t key = src.transMode == TransMode::LeftUp
                       ? pixelAt(src, 0, 0)
                       : static_cast<uint32_t>((src.keyR << 16) | (src.keyG << 8) | src.keyB);
    return pixelAt(src, sx, sy) == key;
  };
  for (int dy = top; dy <= bottom; ++dy)
    for (int dx = left; dx <= right; ++dx) {
      int u = dx - x, sy = dy - y;
      if (u < 0 || u >= cw || sy < 0 || sy >= src.height) continue;
      int sx = first + u;
      if (eight && src.transMode == TransMode::Alpha) continue;
      if (sourceKey(sx, sy)) continue;
      uint32_t S = pixelAt(src, sx, sy), D = pixelAt(dst, dx, dy), out = 0;
      for (int k = 0; k < 3; ++k) {
        int s = channel(S, k), d = channel(D, k), r;
        if (src.transMode == TransMode::Alpha) {
          int m = channel(pixelAt(src, sx + cw, sy), 0);
          if (L < 0) {
            r = M[s][255 - m] + M[d][m];
          } else {
            int a = M[255 - m][L];
            r = M[s][a] + M[d][255 - a];
          }
        } else {
          r = L < 0 ? s : M[s][L] + M[d][255 - L];
        }
        out |= static_cast<uint32_t>(r) << (8 * k);
      }
      setPixel(dst, dx, dy, out);
    }
}

struct Placement {
  const char* what;
  int x, y;
  bool clip;
  InclusiveRect rect;
};

// Inside, cut at each of the four screen edges, at a clip rectangle's four edges, and wholly outside.
const Placement kPlacements[] = {
    {"inside", 37, 51, false, {}},
    {"left edge", -13, 40, false, {}},
    {"top edge", 20, -9, false, {}},
    {"right edge", 600, 30, false, {}},
    {"bottom edge", 10, 450, false, {}},
    {"clip all sides", 90, 70, true, {100, 80, 130, 105}},
    {"clip beyond screen", 590, 440, true, {-50, -50, 900, 700}},
    {"outside", 700, 10, false, {}},
};

const TransMode kModes[] = {TransMode::Copy, TransMode::LeftUp, TransMode::ColourKey, TransMode::Alpha};
const int kLevels[] = {-1, 0, 1, 77, 254, 255};

// Every mode, level class and placement, for 24- and 8-bit sources with three cells (cell 1 drawn),
// on a random destination, against the reference loop.
TEST(DrawTo, EveryModeLevelAndClipMatchesThePlainTableLoop) {
  std::mt19937 rng(7);
  for (int depth : {24, 8}) {
    for (TransMode mode : kModes) {
      for (int level : kLevels) {
        for (const Placement& pl : kPlacements) {
          Surface src = depth == 24 ? randomPicture(rng, 3 * 2 * 23, 31, 3) : randomPalettePicture(rng, 3 * 2 * 23, 31, 3);
          src.transMode = mode;
          src.alphaLevel = level;
          src.cells = 3;
          src.cell = 1;
          src.keyR = static_cast<int>(channel(pixelAt(src, 5, 5), 2));
          src.keyG = static_cast<int>(channel(pixelAt(src, 5, 5), 1));
          src.keyB = static_cast<int>(channel(pixelAt(src, 5, 5), 0));
          src.keyIndex = depth == 8 ? src.rowFromTop(5)[5] : 0;
          if (mode == TransMode::Alpha && depth == 24) {
            // Random mask bytes (blue is what counts) in the mask halves.
            std::uniform_int_distribution<int> byte(0, 255);
            for (int yy = 0; yy < src.height; ++yy)
              for (int xx = 0; xx < src.width; ++xx) src.rowFromTop(yy)[xx * 3] = static_cast<uint8_t>(byte(rng));
          }
          Surface dst = randomPicture(rng, 640, 480);
          Surface want = dst;
          const InclusiveRect* clip = pl.clip ? &pl.rect : nullptr;
          src.drawTo(dst, clip, pl.x, pl.y);
          referenceDraw(src, want, clip, pl.x, pl.y);
          ASSERT_EQ(firstDifference(dst, want), "")
              << "depth " << depth << " mode " << static_cast<int>(mode) << " level " << level << " " << pl.what;
        }
      }
    }
  }
}

// The same facts on a picture small enough to read: the leftup key comes from the top-left pixel of
// the whole picture even when another cell is drawn; level 0 leaves the destination, 255 is the source.
TEST(DrawTo, LeftupKeyIsTheTopLeftPixelOfTheWholePicture) {
  Surface src = solidPicture(4, 2, 0x102030);
  setPixel(src, 0, 0, 0xFF00FF);  // cell 0's top-left: the key
  setPixel(src, 2, 0, 0x00FF00);  // cell 1's top-left: drawn
  setPixel(src, 3, 1, 0xFF00FF);  // the key inside cell 1: skipped
  src.cells = 2;
  src.cell = 1;
  src.transMode = TransMode::LeftUp;
  Surface dst = solidPicture(4, 4, 0x000000);
  src.drawTo(dst, nullptr, 1, 1);
  EXPECT_EQ(pixelAt(dst, 1, 1), 0x00FF00u);
  EXPECT_EQ(pixelAt(dst, 2, 1), 0x102030u);
  EXPECT_EQ(pixelAt(dst, 1, 2), 0x102030u);
  EXPECT_EQ(pixelAt(dst, 2, 2), 0x000000u);
  EXPECT_EQ(pixelAt(dst, 3, 1), 0x000000u);  // only the cell's width is drawn
}

TEST(DrawTo, LevelZeroKeepsTheDestinationAndFullLevelGivesTheSource) {
  std::mt19937 rng(3);
  Surface src = randomPicture(rng, 50, 40);
  Surface dst = randomPicture(rng, 640, 480);
  Surface before = dst;
  src.alphaLevel = 0;
  src.drawTo(dst, nullptr, 10, 10);
  EXPECT_EQ(firstDifference(dst, before), "");
  src.alphaLevel = 255;
  src.drawTo(dst, nullptr, 10, 10);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(pixelAt(dst, 10 + x, 10 + y), pixelAt(src, x, y));
}

// A 400-pixel alpha picture of two cells draws 100 columns per cell, the mask 100 columns further.
TEST(DrawTo, AlphaCellsTakeTheirMaskFromTheRightHalfOfTheCell) {
  Surface src = solidPicture(400, 1, 0xFFFFFF);
  for (int x = 100; x < 200; ++x) setPixel(src, x, 0, 0x000000);  // cell 0's mask: opaque
  for (int x = 300; x < 400; ++x) setPixel(src, x, 0, 0x0000FF);  // cell 1's mask: transparent
  src.transMode = TransMode::Alpha;
  src.cells = 2;
  EXPECT_EQ(src.cellWidth(), 100);
  Surface dst = solidPicture(640, 1, 0x336699);
  src.drawTo(dst, nullptr, 0, 0);
  EXPECT_EQ(pixelAt(dst, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(dst, 99, 0), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(dst, 100, 0), 0x336699u);
  src.cell = 1;
  src.drawTo(dst, nullptr, 200, 0);
  EXPECT_EQ(pixelAt(dst, 200, 0), 0x336699u);
}

// Key of an 8-bit colour-key picture is an index: a second index of the same colour is still drawn.
TEST(DrawTo, PaletteColourKeyComparesIndicesNotColours) {
  Surface src;
  src.create(2, 1, 8);
  src.colours[4 * 7 + 0] = 0xFF, src.colours[4 * 7 + 2] = 0xFF;  // 7: magenta
  src.colours[4 * 9 + 0] = 0xFF, src.colours[4 * 9 + 2] = 0xFF;  // 9: magenta too
  src.rowFromTop(0)[0] = 7;
  src.rowFromTop(0)[1] = 9;
  src.transMode = TransMode::ColourKey;
  src.keyIndex = 7;
  src.keyR = 255, src.keyB = 255;
  Surface dst = solidPicture(2, 1, 0x000000);
  src.drawTo(dst, nullptr, 0, 0);
  EXPECT_EQ(pixelAt(dst, 0, 0), 0x000000u);
  EXPECT_EQ(pixelAt(dst, 1, 0), 0xFF00FFu);
}

// Pictures other drawTo cannot composite, and positions at the ends of the 32-bit range, draw nothing.
TEST(DrawTo, UnsupportedDepthsAndExtremePositionsDrawNothing) {
  Surface dst = solidPicture(640, 480, 0x123456);
  Surface before = dst;
  for (int depth : {1, 4, 16, 32}) {
    Surface src;
    src.create(20, 20, depth);
    std::fill(src.bits.begin(), src.bits.end(), 0xFF);
    src.drawTo(dst, nullptr, 0, 0);
  }
  Surface small = solidPicture(10, 10, 0xFFFFFF);
  small.drawTo(dst, nullptr, INT32_MIN, INT32_MIN);
  small.drawTo(dst, nullptr, INT32_MAX, 5);
  small.alphaLevel = 100000;  // never indexes past the table: treated as 255
  small.drawTo(dst, nullptr, 700, 0);
  EXPECT_EQ(firstDifference(dst, before), "");
}

// A clip larger than a small destination stays inside the destination.
TEST(DrawTo, ClipIsBoundedByTheDestination) {
  Surface src = solidPicture(100, 100, 0xFFFFFF);
  Surface dst = solidPicture(30, 20, 0x000000);
  InclusiveRect big{0, 0, 639, 479};
  src.drawTo(dst, &big, -5, -5);
  EXPECT_EQ(pixelAt(dst, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(dst, 29, 19), 0xFFFFFFu);
}

}  // namespace
}  // namespace zorv::engine
