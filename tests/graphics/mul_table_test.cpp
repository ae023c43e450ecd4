#include <gtest/gtest.h>

#include "engine/graphics/mul_table.h"

namespace zorv::engine {
namespace {

// The vector kernels rely on the division-free form; it must agree with the table for every pair, and
// the table must keep the properties blending depends on.
TEST(MulTable, DivisionFreeFormEqualsTheTableForEveryPair) {
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t b = 0; b < 256; ++b) {
      ASSERT_EQ(mulTable[a][b], a * b / 255) << a << " " << b;
      ASSERT_EQ(mul255(a, b), mulTable[a][b]) << a << " " << b;
    }
}

TEST(MulTable, FixedLevelFactorEqualsTheTableForEveryLevelBelowFull) {
  for (uint32_t level = 0; level < 255; ++level) {
    ASSERT_LE(levelFactor(level), 0xFFFFu) << level;  // fits a 16-bit lane
    for (uint32_t x = 0; x < 256; ++x) ASSERT_EQ((x * levelFactor(level)) >> 16, mulTable[x][level]) << x << " " << level;
  }
}

TEST(MulTable, IdentitiesAndNoOverflowOfComplementaryBlends) {
  for (int x = 0; x < 256; ++x) {
    EXPECT_EQ(mulTable[x][255], x);
    EXPECT_EQ(mulTable[x][0], 0);
  }
  for (int a = 0; a < 256; ++a)
    for (int s = 0; s < 256; s += 5)
      for (int d = 0; d < 256; d += 3) ASSERT_LE(mulTable[s][a] + mulTable[d][255 - a], 255);
}

}  // namespace
}  // namespace zorv::engine
