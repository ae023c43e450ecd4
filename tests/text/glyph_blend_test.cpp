// The glyph cell into the three pictures: the plain loop on a worked case, and the AVX2 cell giving
// the plain loop's bytes for every width around its 16-pixel step, with and without the shadow.
#include "engine/text/glyph_blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace zorv::engine {
namespace {

// The three pictures around a cell of `width` x `height`: `kGuard` bytes on each side of every row
// and a guard row above and below show writes outside the cell (and, for the front picture, past the
// one shadow pixel). The layer and the front picture are bottom up, as the screen's pictures are.
constexpr int kGuard = 8;

struct Pictures {
  int width, height;
  std::vector<uint8_t> map, layer, front;

  Pictures(int w, int h, const std::vector<uint8_t>& frontBytes)
      : width(w), height(h), map(rows() * mapRow(), 0x5A), layer(rows() * colourRow(), 0x5A), front(frontBytes) {}
  size_t rows() const { return static_cast<size_t>(height + 2); }
  size_t mapRow() const { return static_cast<size_t>(width + 2 * kGuard); }
  size_t colourRow() const { return static_cast<size_t>(3 * width + 2 * kGuard); }
  GlyphCellTarget target() {
    const auto down = static_cast<ptrdiff_t>(colourRow());
    return {map.data() + mapRow() + kGuard, static_cast<ptrdiff_t>(mapRow()),
            layer.data() + height * colourRow() + kGuard, -down, front.data() + height * colourRow() + kGuard, -down};
  }
};

Pictures run(const GlyphCellKernel& k, int width, const std::vector<uint8_t>& alpha,
             const std::vector<uint8_t>& front, uint8_t b, uint8_t g, uint8_t r, bool shadow) {
  const int height = static_cast<int>(alpha.size()) / width;
  Pictures p(width, height, front);
  k.blendCell(alpha.data(), width, height, p.target(), b, g, r, shadow);
  return p;
}

TEST(GlyphCell, PlainLoopBlendsAndShadowsFromTheLeft) {
  // One row of two pixels: full cover, then half; the pixel to their right takes the last shadow.
  const std::vector<uint8_t> alpha = {255, 128};
  std::vector<uint8_t> front(3 * (6 + 2 * kGuard), 0x5A);
  uint8_t* row = front.data() + (6 + 2 * kGuard) + kGuard;  // the middle row
  for (int i = 0; i < 9; ++i) row[i] = 200;
  const Pictures p = run(scalarGlyphCellKernel(), 2, alpha, front, 10, 100, 250, true);
  const size_t mid = p.mapRow() + kGuard, midColour = p.colourRow() + kGuard;
  EXPECT_EQ(std::vector<uint8_t>(p.map.begin() + mid, p.map.begin() + mid + 2), alpha);
  // Layer: the colour times the cover.
  EXPECT_EQ(std::vector<uint8_t>(p.layer.begin() + midColour, p.layer.begin() + midColour + 6),
            (std::vector<uint8_t>{10, 100, 250, 5, 50, 125}));
  // Pixel 0 becomes the colour; pixel 1 is darkened to 0 by pixel 0's full cover, then takes its
  // half of the colour; pixel 2 keeps 127/255 of its 200.
  EXPECT_EQ(std::vector<uint8_t>(p.front.begin() + midColour, p.front.begin() + midColour + 9),
            (std::vector<uint8_t>{10, 100, 250, 5, 50, 125, 99, 99, 99}));
  for (size_t i = 0; i < p.front.size(); ++i) {
    if (i < midColour || i >= midColour + 9) {
      EXPECT_EQ(p.front[i], 0x5A) << "byte " << i;
    }
  }
}

TEST(GlyphCell, Avx2GivesThePlainBytes) {
  const GlyphCellKernel* avx = avx2GlyphCellKernel();
  if (!avx) GTEST_SKIP() << "this CPU has no AVX2";
  std::mt19937 rng(11);
  auto byte = [&] { return static_cast<uint8_t>(rng()); };
  // Every width around the 16-pixel step, and wide cells of many columns of steps.
  std::vector<int> widths;
  for (int width = 1; width <= 50; ++width) widths.push_back(width);
  for (int width : {63, 64, 65, 250, 251, 300}) widths.push_back(width);
  for (int width : widths)
    for (bool shadow : {false, true})
      for (int trial = 0; trial < 10; ++trial) {
        const int height = 1 + trial % 4;
        std::vector<uint8_t> alpha(static_cast<size_t>(width * height));
        // Glyphs are mostly empty or solid, with soft edges: all three kinds in each row.
        for (uint8_t& a : alpha) {
          const unsigned kind = rng() % 4;
          a = kind == 0 ? 0 : kind == 1 ? 255 : byte();
        }
        // and rows that nothing covers, as above and below a glyph.
        if (trial % 3 == 1) std::fill_n(alpha.begin(), width, uint8_t{0});
        std::vector<uint8_t> front(static_cast<size_t>(height + 2) * (3 * width + 2 * kGuard));
        for (uint8_t& f : front) f = byte();
        // White, the usual colour of text, has a way of its own.
        const bool white = trial % 5 == 0;
        const uint8_t b = white ? 255 : byte(), g = white ? 255 : byte(), r = white ? 255 : byte();
        const Pictures plain = run(scalarGlyphCellKernel(), width, alpha, front, b, g, r, shadow);
        const Pictures fast = run(*avx, width, alpha, front, b, g, r, shadow);
        ASSERT_EQ(fast.map, plain.map) << "width " << width << " shadow " << shadow;
        ASSERT_EQ(fast.layer, plain.layer) << "width " << width << " shadow " << shadow;
        ASSERT_EQ(fast.front, plain.front) << "width " << width << " shadow " << shadow;
      }
}

}  // namespace
}  // namespace zorv::engine
