// Effects on the test platform: each kind's final picture, and for chosen kinds the window at a
// chosen virtual time against the frame the kind defines for that time.
#include <gtest/gtest.h>

#include <functional>

#include "engine/graphics/effects.h"
#include "engine/graphics/layers.h"
#include "engine/graphics/mul_table.h"
#include "tests/graphics/pictures.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::engine {
namespace {

using testing::firstDifference;
using testing::pixelAt;

// A 64 x 48 mask whose blue byte runs through many values, so that pixels change over the whole wipe.
Surface wipeMask() {
  Surface m;
  m.create(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) testing::setPixel(m, x, y, static_cast<uint32_t>((x * 4 + y) % 256));
  return m;
}

class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.addPicture("mask.bmp", wipeMask());
    std::mt19937 rng(11);
    old_ = testing::randomPicture(rng, 640, 480);
    new_ = testing::randomPicture(rng, 640, 480);
    g().frontSurface = old_;
    g().composeSurface = new_;
    presentRegion(e(), old_, kWholeScreen);
  }
  Engine& e() { return t_->engine(); }
  GraphicsState& g() { return t_->engine().graphics; }
  uint32_t now() const { return t_->now(); }

  // Runs the effect with a snapshot of the window `after` ms after its start; returns the snapshot.
  Surface frameAt(int kind, int d, uint32_t after, const InclusiveRect& r = kWholeScreen) {
    uint32_t t0 = now();
    t_->snapshotAt(t0 + after);
    runEffect(e(), kind, d, "mask.bmp", r);
    const platform::ClientImage* shot = t_->snapshot(t0 + after);
    EXPECT_NE(shot, nullptr);
    return shot ? testing::surfaceOf(*shot) : Surface{};
  }
  // A picture whose pixel (x, y) is old or new by `isNew`.
  Surface mix(const std::function<bool(int, int)>& isNew) const {
    Surface s = old_;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (isNew(x, y)) testing::setPixel(s, x, y, pixelAt(new_, x, y));
    return s;
  }

  testing::GameFolder folder_;
  std::unique_ptr<testing::ScriptHarness> t_ = std::make_unique<testing::ScriptHarness>();
  Surface old_, new_;
};

// Every kind but the mosaic out ends with the new picture over the region in frontSurface and the
// window, the rest of frontSurface untouched, DirtyRect empty.
TEST_F(Effects, EveryKindEndsWithTheNewPictureOverItsRegion) {
  const InclusiveRect r{100, 50, 400, 300};
  auto inside = [&](int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
  const Surface want = mix(inside);
  for (int kind = 1; kind <= 18; ++kind) {
    if (kind == 16) continue;
    SetUp();
    g().dirtyRect = r;
    const bool wholeScreen = kind == 17;
    runEffect(e(), kind, 160, "mask.bmp", r);
    EXPECT_EQ(firstDifference(g().frontSurface, wholeScreen ? new_ : want), "") << "kind " << kind;
    Surface window = t_->windowPicture();
    const bool scrolls = kind >= 11 && kind <= 14;
    EXPECT_EQ(firstDifference(window, wholeScreen || scrolls ? new_ : want), "") << "kind " << kind;
    EXPECT_EQ(g().dirtyRect, InclusiveRect{}) << "kind " << kind;
  }
}

TEST_F(Effects, InstantShowsAtOnceAndOthersPauseAfterwards) {
  uint32_t t0 = now();
  runEffect(e(), 1, 5000, "", kWholeScreen);
  EXPECT_EQ(now(), t0);
  g().effectBlank = 30;
  t0 = now();
  runEffect(e(), 2, 1600, "", kWholeScreen);
  EXPECT_EQ(now() - t0, 1600u + 30u);
}

TEST_F(Effects, VerticalBlindsShowOneColumnInSixteenPerPass) {
  Surface shot = frameAt(2, 1600, 250);  // passes 0, 1 and 2 drawn
  EXPECT_EQ(firstDifference(shot, mix([](int x, int) { return x % 16 <= 2; })), "");
}

TEST_F(Effects, SoftWipeShowsTheColumnsItsBandHasPassed) {
  Surface shot = frameAt(6, 4800, 350);  // frames 0..3 drawn, p = 0, 24, 48, 72
  auto passed = [](int x, int) {
    for (int p = 0; p <= 72; p += 24)
      for (int j = 0; j < 24; ++j)
        if (x == p - 23 * j) return true;
    return false;
  };
  EXPECT_EQ(firstDifference(shot, mix(passed)), "");
}

// Each cross-fade frame here takes 3 ms (d / 256); frame i has level i + 1 and updates the bytes of
// its parity (odd-numbered first), so at frame 10 the odd bytes have level 11 and the even ones 10.
TEST_F(Effects, CrossFadeFrameBlendsAlternateBytes) {
  Surface shot = frameAt(10, 1000, 30);
  Surface want = old_;
  for (int y = 0; y < 480; ++y)
    for (int i = 0; i < 640 * 3; ++i) {
      int level = i % 2 ? 11 : 10;
      uint8_t o = old_.rowFromTop(y)[i], n = new_.rowFromTop(y)[i];
      want.rowFromTop(y)[i] = static_cast<uint8_t>(mulTable[o][255 - level] + mulTable[n][level]);
    }
  EXPECT_EQ(firstDifference(shot, want), "");
}

TEST_F(Effects, CrossFadeOfNoDurationStillEnds) {
  uint32_t t0 = now();
  runEffect(e(), 10, 0, "", kWholeScreen);
  EXPECT_EQ(firstDifference(g().frontSurface, new_), "");
  EXPECT_LT(now() - t0, 100u);
  runEffect(e(), 10, -50, "", kWholeScreen);
  EXPECT_EQ(firstDifference(g().frontSurface, new_), "");
}

// The 64 x 48 mask repeats 10 x 10 times; with 10 ms per counter step, frame 100 has counter 101.
TEST_F(Effects, HardMaskWipeChangesPixelsUpToTheCounter) {
  const Surface mask = wipeMask();
  auto maskAt = [&](int x, int y) { return static_cast<int>(pixelAt(mask, x % 64, y % 48) & 0xFF); };
  Surface shot = frameAt(15, 2560, 1005);
  EXPECT_EQ(firstDifference(shot, mix([&](int x, int y) { return maskAt(x, y) <= 101; })), "");
}

TEST_F(Effects, SoftMaskWipeFadesEachPixelAfterTheCounterPassesIt) {
  const Surface mask = wipeMask();
  Surface shot = frameAt(18, 5120, 1005);  // counter 101
  Surface want = old_;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      int k = 101 - static_cast<int>(pixelAt(mask, x % 64, y % 48) & 0xFF);
      if (k <= 0) continue;
      for (int c = 0; c < 3; ++c) {
        uint8_t o = old_.rowFromTop(y)[x * 3 + c], n = new_.rowFromTop(y)[x * 3 + c];
        want.rowFromTop(y)[x * 3 + c] = static_cast<uint8_t>(k >= 255 ? n : mulTable[o][255 - k] + mulTable[n][k]);
      }
    }
  EXPECT_EQ(firstDifference(shot, want), "");
}

// Blocks aligned to the bottom-left corner, each the colour of its bottom-left pixel.
Surface blocks(const Surface& from, int size) {
  Surface s = from;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      int by = (479 - y) / size * size;  // rows counted from the bottom
      testing::setPixel(s, x, y, pixelAt(from, x / size * size, 479 - by));
    }
  return s;
}

TEST_F(Effects, MosaicOutLeavesItsCoarsestMosaicAndMarksTheScreen) {
  Surface shot = frameAt(16, 1000, 250);  // third frame: blocks of 20
  EXPECT_EQ(firstDifference(shot, blocks(old_, 20)), "");
  EXPECT_EQ(firstDifference(g().frontSurface, blocks(old_, 160)), "");
  EXPECT_EQ(firstDifference(t_->windowPicture(), blocks(old_, 160)), "");
  EXPECT_EQ(g().dirtyRect, kWholeScreen);
}

TEST_F(Effects, MosaicInComesFromCoarseBlocksOfTheNewPicture) {
  Surface shot = frameAt(17, 1000, 250);  // third frame: blocks of 40
  EXPECT_EQ(firstDifference(shot, blocks(new_, 40)), "");
  EXPECT_EQ(firstDifference(t_->windowPicture(), new_), "");
}

TEST_F(Effects, UndefinedAndInvalidKindsAreErrors) {
  auto failure = [&](auto work) { return t_->attempt(work); };
  EXPECT_EQ(failure([&] { runEffect(e(), -1, 0, "", kWholeScreen); }).message, "未定義のエフェクトを使いました");
  EXPECT_EQ(failure([&] { runEffect(e(), 19, 0, "", kWholeScreen); }).message,
            "不正なエフェクト番号です。EFFECT命令をチェックしてください。");
  EXPECT_EQ(failure([&] { showEffect(e(), {50, false, 0, ""}); }).message, "エフェクト番号50は0～49の範囲外です。");
  // Slot 7 was never defined.
  EXPECT_EQ(failure([&] { showEffect(e(), {7, false, 0, ""}); }).message, "未定義のエフェクトを使いました");
}

// Effect 0 shows nothing and keeps what is marked; a later effect 1 shows everything at once.
TEST_F(Effects, EffectZeroThenOneShowsTheAccumulatedChanges) {
  g().bgSurface = new_;
  markDirty(e(), 0, 0, 99, 99);
  showEffect(e(), {0, false, 0, ""});
  markDirty(e(), 500, 400, 639, 479);
  showEffect(e(), {0, false, 0, ""});
  EXPECT_EQ(firstDifference(t_->windowPicture(), old_), "");
  EXPECT_EQ(g().dirtyRect, kWholeScreen);
  showEffect(e(), {1, false, 0, ""});
  EXPECT_EQ(firstDifference(t_->windowPicture(), new_), "");
  EXPECT_EQ(g().dirtyRect, InclusiveRect{});
}

TEST_F(Effects, SlotsHoldKindDurationAndMask) {
  g().effects[5] = {15, 256, "mask.bmp"};
  g().bgSurface = new_;
  g().dirtyRect = kWholeScreen;
  uint32_t t0 = now();
  showEffect(e(), {5, false, 0, ""});
  EXPECT_EQ(firstDifference(g().frontSurface, new_), "");
  EXPECT_GE(now() - t0, 254u);
}

// Offsets 0, 8, 16, 24, 32, ... for the first pass of amplitude 2; 10 ms a frame.
TEST_F(Effects, QuakesShakeTheWindowAndLeaveThePictureAlone) {
  uint32_t t0 = now();
  t_->snapshotAt(t0 + 45);
  quake(e(), false, 2, 320);
  EXPECT_EQ(now() - t0, 320u);
  Surface shot;
  shot.create(640, 480);
  const platform::ClientImage* c = t_->snapshot(t0 + 45);
  ASSERT_NE(c, nullptr);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(c->at(x, y), x < 32 ? 0u : pixelAt(old_, x - 32, y)) << x << "," << y;
    }
  EXPECT_EQ(firstDifference(g().frontSurface, old_), "");
  EXPECT_EQ(firstDifference(t_->windowPicture(), old_), "");
  t0 = now();
  t_->snapshotAt(t0 + 45);
  quake(e(), true, 1, 160);  // the fifth frame: 12 rows down
  c = t_->snapshot(t0 + 45);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->at(5, 11), 0u);
  EXPECT_EQ(c->at(5, 12), pixelAt(old_, 5, 0));
  EXPECT_EQ(firstDifference(t_->windowPicture(), old_), "");
  quake(e(), false, 0, 100);  // shakes nothing
  EXPECT_EQ(firstDifference(t_->windowPicture(), old_), "");
}

// Amplitudes past the one that moves the picture wholly out of sight show nothing more, so they cost
// no more frames or time than that one.
TEST_F(Effects, QuakesOfHugeAmplitudeEndWithinTheirDuration) {
  for (bool vertical : {false, true}) {
    uint32_t t0 = now();
    int presents0 = t_->presents();
    quake(e(), vertical, INT32_MAX, 1);
    EXPECT_LT(now() - t0, 1000u) << vertical;
    EXPECT_LE(t_->presents() - presents0, 16 * 160 + 1) << vertical;
    EXPECT_EQ(firstDifference(t_->windowPicture(), old_), "");
  }
  uint32_t t0 = now();
  t_->snapshotAt(t0 + 1);
  quake(e(), false, 2000, 2560);  // as amplitude 160: 2560 frames of 1 ms
  EXPECT_EQ(now() - t0, 2560u);
  const platform::ClientImage* c = t_->snapshot(t0 + 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->at(639, 479), 0u) << "the second frame: the picture wholly out of sight";
}

}  // namespace
}  // namespace zorv::engine
