// The overstrike that makes bold glyphs, on rows whose results were worked out by hand.
#include "platform/glyphs/glyph_canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorv::platform {
namespace {

GlyphCanvas canvasOf(int w, int h, std::vector<uint8_t> pixels) {
  EXPECT_EQ(pixels.size(), static_cast<size_t>(w * h));
  return GlyphCanvas{w, h, std::move(pixels)};
}

TEST(Overstrike, LaysTheGlyphOverItselfOnePixelRight) {
  struct Case {
    std::vector<uint8_t> row, expected;
  } cases[] = {
      {{0, 255, 0, 0}, {0, 255, 255, 0}},
      {{128, 128, 0}, {128, 191, 128}},  // 128 + 128 * 127 / 255, from the neighbour before the strike
      {{255, 0}, {255, 255}},
      {{0, 200}, {0, 200}},              // the left column keeps the first strike
      {{255, 255, 255}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    // Two rows, the second reversed, to show rows do not bleed into each other.
    std::vector<uint8_t> px = c.row;
    px.insert(px.end(), c.row.rbegin(), c.row.rend());
    int w = static_cast<int>(c.row.size());
    GlyphCanvas canvas = canvasOf(w, 2, px);
    overstrike(canvas);
    std::vector<uint8_t> top(canvas.pixels.begin(), canvas.pixels.begin() + w);
    EXPECT_EQ(top, c.expected);
    GlyphCanvas second = canvasOf(w, 1, {c.row.rbegin(), c.row.rend()});
    overstrike(second);
    EXPECT_EQ(std::vector<uint8_t>(canvas.pixels.begin() + w, canvas.pixels.end()), second.pixels);
  }
}

TEST(Overstrike, RowsOfEveryWidthAreStruckAlikeInEveryPosition) {
  // Rows as wide as one step of the wide loop or a few, with the lit pixels at every offset, against
  // the per-pixel rule.
  for (int w : {2, 8, 9, 16, 17, 18, 32, 33, 40, 78}) {
    for (int start = 0; start < w; ++start) {
      std::vector<uint8_t> row(static_cast<size_t>(w), 0);
      for (int k = 0; k < 13 && start + k < w; ++k) row[static_cast<size_t>(start + k)] = static_cast<uint8_t>(40 + 16 * k);
      std::vector<uint8_t> expected = row;
      for (size_t x = 1; x < row.size(); ++x)
        expected[x] = static_cast<uint8_t>(row[x] + row[x - 1] * (255 - row[x]) / 255);
      GlyphCanvas canvas = canvasOf(w, 1, row);
      overstrike(canvas);
      EXPECT_EQ(canvas.pixels, expected) << "width " << w << ", lit from " << start;
    }
  }
}

}  // namespace
}  // namespace zorv::platform
