// The AVX2 kernels against the table loops on random rows of every length up to a few vector widths,
// so that the vector bodies, the tails and the phase handling of 24-bit pixels are all exercised.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/graphics/blend_rows.h"

namespace zorv::engine {
namespace {

class Avx2Kernels : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!avx2Kernels()) GTEST_SKIP() << "this CPU has no AVX2";
  }
  // Bytes drawn from a few values, so that equal pixels (colour keys) occur often.
  std::vector<uint8_t> row(size_t bytes, int values) {
    std::vector<uint8_t> v(bytes);
    std::uniform_int_distribution<int> pick(0, values - 1);
    for (auto& b : v) b = static_cast<uint8_t>(pick(rng_) * (255 / std::max(values - 1, 1)));
    return v;
  }
  std::mt19937 rng_{12345};
  const RowKernels& scalar_ = scalarKernels();
  const RowKernels& avx_ = *avx2Kernels();
  const int levels_[5] = {0, 1, 128, 254, 255};
};

TEST_F(Avx2Kernels, BlendLevelAndFadeMatchTheTable) {
  for (size_t n = 0; n < 200; ++n)
    for (int level : levels_) {
      auto s = row(n, 256), d = row(n, 256), other = row(n, 256);
      auto a = d, b = d;
      scalar_.blendLevel(s.data(), a.data(), n, level);
      avx_.blendLevel(s.data(), b.data(), n, level);
      ASSERT_EQ(a, b) << "blendLevel n=" << n << " level=" << level;
      for (int first = 0; first < 2; ++first) {
        auto fa = other, fb = other;
        scalar_.fadeHalf(s.data(), d.data(), fa.data(), n, first, level);
        avx_.fadeHalf(s.data(), d.data(), fb.data(), n, first, level);
        ASSERT_EQ(fa, fb) << "fadeHalf n=" << n << " first=" << first;
      }
    }
}

TEST_F(Avx2Kernels, ColourKeyedRowsMatchTheTable) {
  for (int pixels = 0; pixels < 130; ++pixels)
    for (int level : levels_) {
      // Two byte values only: about one pixel in eight equals the key, many share some of its bytes.
      auto s = row(pixels * 3, 2), d = row(pixels * 3, 256);
      Bgr key{0, 255, 0};
      auto a = d, b = d;
      scalar_.keyCopy(s.data(), a.data(), pixels, key);
      avx_.keyCopy(s.data(), b.data(), pixels, key);
      ASSERT_EQ(a, b) << "keyCopy pixels=" << pixels;
      a = d, b = d;
      scalar_.keyBlend(s.data(), a.data(), pixels, key, level);
      avx_.keyBlend(s.data(), b.data(), pixels, key, level);
      ASSERT_EQ(a, b) << "keyBlend pixels=" << pixels << " level=" << level;
    }
}

TEST_F(Avx2Kernels, AlphaRowsMatchTheTable) {
  for (int pixels = 0; pixels < 130; ++pixels)
    for (int level : levels_) {
      auto s = row(pixels * 3, 256), m = row(pixels * 3, 256), d = row(pixels * 3, 256);
      auto a = d, b = d;
      scalar_.alpha(s.data(), m.data(), a.data(), pixels);
      avx_.alpha(s.data(), m.data(), b.data(), pixels);
      ASSERT_EQ(a, b) << "alpha pixels=" << pixels;
      a = d, b = d;
      scalar_.alphaLevel(s.data(), m.data(), a.data(), pixels, level);
      avx_.alphaLevel(s.data(), m.data(), b.data(), pixels, level);
      ASSERT_EQ(a, b) << "alphaLevel pixels=" << pixels << " level=" << level;
    }
}

TEST_F(Avx2Kernels, GreyTintMatchesTheTableForEveryChannelSum) {
  // One pixel for every sum of the three channels, then random rows of every length.
  std::vector<uint8_t> sums;
  for (int s = 0; s <= 765; ++s) {
    int b = std::min(255, s), g = std::min(255, s - b);
    sums.insert(sums.end(), {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(s - b - g)});
  }
  for (Bgr tint : {Bgr{255, 255, 255}, Bgr{0, 128, 255}, Bgr{17, 254, 1}}) {
    auto a = sums, b = sums;
    scalar_.greyTint(a.data(), a.size() / 3, tint);
    avx_.greyTint(b.data(), b.size() / 3, tint);
    ASSERT_EQ(a, b);
    for (int pixels = 0; pixels < 100; ++pixels) {
      auto r = row(pixels * 3, 256);
      auto ra = r, rb = r;
      scalar_.greyTint(ra.data(), pixels, tint);
      avx_.greyTint(rb.data(), pixels, tint);
      ASSERT_EQ(ra, rb) << "greyTint pixels=" << pixels;
    }
  }
}

TEST_F(Avx2Kernels, MaskFadeMatchesTheTableAtEveryCounterStage) {
  for (int pixels = 0; pixels < 100; ++pixels)
    for (int counter : {0, 1, 100, 255, 300, 511, 600}) {
      auto o = row(pixels * 3, 256), n = row(pixels * 3, 256), m = row(pixels * 3, 256);
      std::vector<uint8_t> a(pixels * 3, 7), b(pixels * 3, 9);
      scalar_.maskFade(o.data(), n.data(), m.data(), a.data(), pixels, counter);
      avx_.maskFade(o.data(), n.data(), m.data(), b.data(), pixels, counter);
      ASSERT_EQ(a, b) << "maskFade pixels=" << pixels << " counter=" << counter;
    }
}

}  // namespace
}  // namespace zorv::engine
