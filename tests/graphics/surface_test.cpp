#include <gtest/gtest.h>

#include "engine/graphics/surface.h"
#include "tests/graphics/pictures.h"

namespace zorv::engine {
namespace {

using testing::pixelAt;

TEST(Surface, CreateGivesZeroedPaddedRowsAndKeepsAttributes) {
  Surface s;
  s.transMode = TransMode::Alpha;
  s.cells = 4;
  s.create(5, 3);
  EXPECT_EQ(s.stride(), 16);  // 15 bytes padded to 16
  EXPECT_EQ(s.imageBytes, 48);
  EXPECT_EQ(s.bits, std::vector<uint8_t>(48, 0));
  EXPECT_EQ(s.transMode, TransMode::Alpha);
  EXPECT_EQ(s.cells, 4);
  s.release();
  EXPECT_TRUE(s.empty());
}

TEST(Surface, FillTakesAColorrefAndExclusiveEdges) {
  Surface s;
  s.create(4, 3);
  s.fill(1, 1, 3, 3, 0x00FF8000);  // red 0x00, green 0x80, blue 0xFF
  EXPECT_EQ(pixelAt(s, 1, 1), 0x0080FFu);
  EXPECT_EQ(pixelAt(s, 2, 2), 0x0080FFu);
  EXPECT_EQ(pixelAt(s, 3, 2), 0u);
  EXPECT_EQ(pixelAt(s, 1, 0), 0u);
  // The bottom row of the picture is the first row in memory.
  EXPECT_EQ(s.bits[s.stride() + 3], 0xFF);
}

// Device copies convert every depth to 24 bits.
TEST(Surface, CopyFromConvertsEveryDepth) {
  struct Case {
    int bits;
    std::vector<uint8_t> row;  // the pixel data of one row
    uint32_t want0, want1;     // the first two pixels, 0xRRGGBB
  };
  const Case cases[] = {
      {1, {0x40, 0, 0, 0}, 0x000000, 0x0000FF},        // bit 7 first: pixel 1 is index 1
      {4, {0x21, 0, 0, 0}, 0x00FF00, 0x0000FF},        // high nibble first: indices 2, 1
      {8, {2, 1, 0, 0}, 0x00FF00, 0x0000FF},
      {16, {0x1F, 0x00, 0x00, 0x7C}, 0x0000FF, 0xFF0000},  // 5-5-5, blue in the low bits
      {32, {1, 2, 3, 0xFF, 4, 5, 6, 0xFF}, 0x030201, 0x060504},
  };
  for (const Case& c : cases) {
    Surface src;
    src.create(2, 1, c.bits);
    if (src.paletteEntries) {
      src.colours[4 * 1 + 0] = 0xFF;  // 1: blue
      if (src.paletteEntries > 2) src.colours[4 * 2 + 1] = 0xFF;  // 2: green
    }
    std::copy(c.row.begin(), c.row.end(), src.bits.begin());
    Surface dst;
    dst.create(4, 2);
    dst.copyFrom(1, 1, 2, 1, src, 0, 0);
    EXPECT_EQ(pixelAt(dst, 1, 1), c.want0) << c.bits;
    EXPECT_EQ(pixelAt(dst, 2, 1), c.want1) << c.bits;
    EXPECT_EQ(pixelAt(dst, 3, 1), 0u) << c.bits;
  }
}

TEST(Surface, CopyFromClipsBothPictures) {
  Surface src = testing::solidPicture(10, 10, 0xABCDEF);
  Surface dst;
  dst.create(5, 5);
  dst.copyFrom(-3, 2, 10, 10, src, -1, 0);
  EXPECT_EQ(pixelAt(dst, 0, 2), 0xABCDEFu);
  EXPECT_EQ(pixelAt(dst, 4, 4), 0xABCDEFu);
  EXPECT_EQ(pixelAt(dst, 0, 1), 0u);
}

}  // namespace
}  // namespace zorv::engine
