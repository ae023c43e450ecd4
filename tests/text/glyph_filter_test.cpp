// The reduction filter and the bold second strike on inputs whose results were worked out by hand.
#include "engine/text/glyph_filter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zorv::engine {
namespace {

using platform::GlyphCanvas;

GlyphCanvas canvasOf(int w, int h, std::vector<uint8_t> pixels) {
  EXPECT_EQ(pixels.size(), static_cast<size_t>(w * h));
  return GlyphCanvas{w, h, std::move(pixels)};
}

TEST(GlyphFilter, OneBlockIsWeightedOneTwoOneAndTruncated) {
  struct Case {
    std::array<uint8_t, 9> block;  // row by row
    uint8_t expected;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {{255, 255, 255, 255, 255, 255, 255, 255, 255}, 255},
      {{0, 0, 0, 0, 255, 0, 0, 0, 0}, 63},    // 4 * 255 / 16 = 63.75
      {{255, 0, 0, 0, 0, 0, 0, 0, 0}, 15},    // a corner weighs 1
      {{0, 255, 0, 0, 0, 0, 0, 0, 0}, 31},    // an edge centre weighs 2
      {{0, 0, 0, 0, 0, 0, 0, 0, 255}, 15},
      {{0, 0, 0, 255, 0, 255, 0, 0, 0}, 63},  // both side centres
      {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 1},
      {{0, 0, 0, 0, 3, 0, 0, 0, 0}, 0},       // 12 / 16 truncates to 0
      {{10, 20, 30, 40, 50, 60, 70, 80, 90}, 50},
      {{255, 255, 255, 255, 255, 255, 255, 255, 254}, 254},
  };
  for (const Case& c : cases) {
    GlyphCanvas canvas = canvasOf(3, 3, {c.block.begin(), c.block.end()});
    uint8_t out = 0xAA;
    reduceGlyph(canvas, 1, 1, &out, 1);
    EXPECT_EQ(out, c.expected) << "block starting " << int(c.block[0]) << "," << int(c.block[1]);
  }
}

TEST(GlyphFilter, EachOutputPixelReadsItsOwnBlockOfAWiderCanvas) {
  // A 2x2 cell from an 8x7 canvas (larger than the 6x6 it needs, as a reused canvas is), written
  // into rows 4 bytes apart: the bytes between the rows stay as they were.
  std::vector<uint8_t> px(8 * 7, 0);
  auto at = [&](int x, int y) -> uint8_t& { return px[y * 8 + x]; };
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) at(x, y) = 255;  // block (0,0): full
  at(4, 1) = 255;                                 // block (1,0): its middle
  at(0, 5) = 160;                                 // block (0,1): its bottom-left corner
  at(3, 3) = at(5, 3) = at(3, 5) = at(5, 5) = 64;  // block (1,1): four corners
  for (int x = 6; x < 8; ++x) at(x, 0) = at(x, 4) = 255;  // outside the cell: ignored
  for (int x = 0; x < 8; ++x) at(x, 6) = 255;
  GlyphCanvas canvas = canvasOf(8, 7, px);
  std::vector<uint8_t> out(8, 0xAA);
  reduceGlyph(canvas, 2, 2, out.data(), 4);
  EXPECT_EQ(out, (std::vector<uint8_t>{255, 63, 0xAA, 0xAA, 10, 16, 0xAA, 0xAA}));
}

TEST(GlyphFilter, TheSecondBoldStrikeLaysTheGlyphOverItselfOnePixelRight) {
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
    strikeShifted(canvas);
    std::vector<uint8_t> top(canvas.pixels.begin(), canvas.pixels.begin() + w);
    EXPECT_EQ(top, c.expected);
    GlyphCanvas second = canvasOf(w, 1, {c.row.rbegin(), c.row.rend()});
    strikeShifted(second);
    EXPECT_EQ(std::vector<uint8_t>(canvas.pixels.begin() + w, canvas.pixels.end()), second.pixels);
  }
}

}  // namespace
}  // namespace zorv::engine
