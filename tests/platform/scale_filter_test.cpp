// The sharp filter: blocks at a whole scale, blocks at the next whole number then area averaging
// otherwise; the window's picture at a scale as its presents leave it; headless shots at a scale.
#include "platform/scale_filter.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "platform/png_file.h"
#include "tests/support/headless.h"

namespace zorv::platform {
namespace {

constexpr uint32_t B = 0x000000, W = 0xFFFFFF;

std::vector<uint32_t> sharp(const std::vector<uint32_t>& src, int sw, int sh, int dw, int dh) {
  std::vector<uint32_t> out(static_cast<size_t>(dw) * dh, 0xDEADBEEF);
  scaleSharp({src.data(), sw, sh, sw}, {out.data(), dw, dh, dw});
  return out;
}

TEST(ScaleFilter, WholeScalesAndTheNextWholeNumber) {
  const std::pair<double, int> cases[] = {{0.5, 1}, {1.0, 1}, {1.0000001, 1}, {1.5, 2}, {1.6, 2},
                                          {2.0, 2}, {1.9999999, 2}, {2.5, 3}, {3.2, 4}, {4.0, 4}};
  for (auto [scale, whole] : cases) EXPECT_EQ(wholeScaleFor(scale), whole) << scale;
  EXPECT_EQ(scaledLength(640, 1.6), 1024);
  EXPECT_EQ(scaledLength(480, 1.6), 768);
}

TEST(ScaleFilter, AWholeScaleMakesEveryPixelABlock) {
  const std::vector<uint32_t> src = {0x112233, 0xFF445566, 0x778899, 0xAABBCC};  // top byte dropped
  EXPECT_EQ(sharp(src, 2, 2, 4, 4), (std::vector<uint32_t>{0x112233, 0x112233, 0x445566, 0x445566,  //
                                                            0x112233, 0x112233, 0x445566, 0x445566,  //
                                                            0x778899, 0x778899, 0xAABBCC, 0xAABBCC,  //
                                                            0x778899, 0x778899, 0xAABBCC, 0xAABBCC}));
}

TEST(ScaleFilter, ANonWholeScaleAveragesTheBlocksEachPixelCovers) {
  // Black, white at 1.5: blocks of 2 (B B W W) reduced to 3 pixels of 4/3 of a block each: the
  // middle one is half of each, the outer ones lie on one colour.
  EXPECT_EQ(sharp({B, W}, 2, 1, 3, 1), (std::vector<uint32_t>{B, 0x808080, W}));
  // Each channel on its own, and down the rows as across them.
  EXPECT_EQ(sharp({0xFF0000, 0x0000FF}, 1, 2, 1, 3), (std::vector<uint32_t>{0xFF0000, 0x800080, 0x0000FF}));
  // An edge at 1.6 (5 blocks of 2 into 8, 1.25 blocks each): the pixel across it is a quarter
  // block of black and a whole one of white, 4/5 white; the rest stay pure.
  const auto row = sharp({B, B, W, W, W}, 5, 1, 8, 1);
  EXPECT_EQ(row, (std::vector<uint32_t>{B, B, B, 0xCCCCCC, W, W, W, W}));
}

TEST(ScaleFilter, APartReducedAgainMatchesTheWhole) {
  std::vector<uint32_t> big(40 * 30);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  std::vector<uint32_t> whole(32 * 24), parts(32 * 24, 0);
  reduceArea({big.data(), 40, 30, 40}, {whole.data(), 32, 24, 32}, {0, 0, 40, 30});
  for (int y = 0; y < 30; y += 7)
    for (int x = 0; x < 40; x += 9) reduceArea({big.data(), 40, 30, 40}, {parts.data(), 32, 24, 32}, {x, y, 9, 7});
  EXPECT_EQ(parts, whole);
  // A part names the output pixels it touched: one changed pixel, at most 2 x 2 of them at 1.25.
  const Rect r = reduceArea({big.data(), 40, 30, 40}, {parts.data(), 32, 24, 32}, {20, 10, 1, 1});
  EXPECT_EQ(r.x, 16);
  EXPECT_EQ(r.y, 8);
  EXPECT_LE(r.w, 2);
  EXPECT_LE(r.h, 2);
}

// The 1x presents enlarged, a scaled present over them, and the picture at 1.6 from those: the same
// bytes as the sharp filter of the 1x picture wherever the scaled present put the 1x blocks.
TEST(ScaledClient, KeepsWhatThePresentsLeftAtTheFactor) {
  ClientImage client;
  for (int y = 0; y < kClientHeight; ++y)
    for (int x = 0; x < kClientWidth; ++x) client.row(y)[x] = (x * 7 + y * 13) % 2 ? 0x00FF8000 : 0x00102030;
  ScaledClient scaled(1.6);
  ASSERT_EQ(scaled.factor(), 2);
  scaled.enlargeFrom(client, {0, 0, kClientWidth, kClientHeight});
  int w = 0, h = 0;
  const std::vector<uint32_t> shown = scaled.shown(w, h);
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 768);
  const std::vector<uint32_t> one(client.data(), client.data() + kClientWidth * kClientHeight);
  EXPECT_EQ(shown, sharp(one, kClientWidth, kClientHeight, 1024, 768));

  // A 2x2 bottom-up picture of the whole client at factor 2 whose part (1, 1, 1, 1) is four colours.
  const int bw = kClientWidth * 2, bh = kClientHeight * 2, stride = bw * 3;
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * bh, 0);
  auto put = [&](int x, int y, uint32_t c) {
    uint8_t* p = bits.data() + static_cast<size_t>(bh - 1 - y) * stride + x * 3;
    p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = (c >> 16) & 0xFF;
  };
  put(2, 2, 0x010203), put(3, 2, 0x040506), put(2, 3, 0x070809), put(3, 3, 0x0A0B0C);
  EXPECT_EQ(scaled.blitScaled24(bits.data(), bw, bh, stride, 3, {1, 1, 1, 1}).w, 0) << "another factor: passed over";
  EXPECT_EQ(scaled.composed().row(2)[2], client.at(1, 1));
  const Rect got = scaled.blitScaled24(bits.data(), bw, bh, stride, 2, {1, 1, 1, 1});
  EXPECT_EQ(got.w, 1);
  const PixelsIn c = scaled.composed();
  EXPECT_EQ((std::vector<uint32_t>{c.row(2)[2], c.row(2)[3], c.row(3)[2], c.row(3)[3]}),
            (std::vector<uint32_t>{0x010203, 0x040506, 0x070809, 0x0A0B0C}));
  EXPECT_EQ(c.row(2)[4], client.at(2, 1)) << "only the part is copied";
  EXPECT_EQ(c.row(1)[2], client.at(1, 0));
}

TEST(ScaledClient, AHeadlessShotIsThePictureAtTheScale) {
  testing::TempFolder dir;
  for (auto [scale, width, height] : {std::tuple{2.0, 1280, 960}, {1.6, 1024, 768}, {1.0, 640, 480}}) {
    HeadlessSetup setup;
    setup.tapeText = "shot s\n";
    setup.transcriptInMemory = true;
    setup.shotsDir = dir / "shots";
    setup.scale = scale;
    std::string why;
    auto p = createHeadlessPlatform(setup, &why);
    ASSERT_TRUE(p) << why;
    EXPECT_EQ(p->window().outputScale(), scale);
    const uint32_t white[1] = {0xFFFFFF};
    p->window().presentTopDown32(white, 1, 1, {0, 0, 1, 1}, 1, 0, 1);
    Message m;
    EXPECT_FALSE(p->queue().peek(m));
    auto pic = readPng(dir / "shots/s.png", &why);
    ASSERT_TRUE(pic) << why;
    EXPECT_EQ(pic->width, width);
    EXPECT_EQ(pic->height, height);
    const std::vector<uint32_t> one(p->window().client().data(), p->window().client().data() + kClientWidth * kClientHeight);
    EXPECT_EQ(pic->pixels, sharp(one, kClientWidth, kClientHeight, width, height)) << scale;
  }
}

}  // namespace
}  // namespace zorv::platform
