// Compositing speed at 640x480, each figure beside its anchor in the same run: a memcpy of the same
// bytes, and pixman's OVER operator (a8r8g8b8, and with a constant mask). The whole-screen composition
// and the effect frames are reported beside the same anchors.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/bench_summary.h"
#include "engine/graphics/effect_frames.h"
#include "engine/graphics/layers.h"
#include "engine/graphics/surface.h"
#include "tests/support/script_harness.h"
#include "tests/graphics/pictures.h"

namespace zorv::engine {
namespace {

constexpr int kW = 640, kH = 480;
// The summary uses the fastest of these repetitions, which drops those slowed down by other work
// on the machine.
constexpr int kRepetitions = 12;

// The width can be doubled for alpha sources, which hold the colours in the left half and the mask
// in the right.
Surface randomScreen(std::mt19937& rng, int w = kW, int colours = 0) {
  return testing::randomPicture(rng, w, kH, colours);
}

void BM_Memcpy(benchmark::State& state) {
  // Three bytes a pixel, 640 * 480 * 3 = 921600 bytes, the size of one 24-bit screen.
  std::vector<uint8_t> a(kW * kH * 3, 1), b(kW * kH * 3, 2);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    // Makes the compiler assume the copied bytes are read, so that it cannot drop the repeated
    // copy.
    benchmark::ClobberMemory();
  }
}

// One whole-screen drawTo of a source in the given mode and level.
void drawScreen(benchmark::State& state, TransMode mode, int level) {
  // A fixed seed gives the same pictures on each run of the program, so that figures can be
  // compared between runs.
  std::mt19937 rng(1);
  // Few colours, so that keyed modes skip some pixels; the alpha source carries its mask half.
  Surface src = randomScreen(rng, mode == TransMode::Alpha ? 2 * kW : kW, mode == TransMode::Copy ? 0 : 16);
  if (mode == TransMode::Alpha) {
    std::uniform_int_distribution<int> byte(0, 255);
    // The mask covers columns 640 to 1279, and only the first of a pixel's three bytes is
    // replaced: column 640 writes byte 1920 of its row.
    for (int y = 0; y < kH; ++y)
      for (int x = kW; x < 2 * kW; ++x) src.rowFromTop(y)[x * 3] = static_cast<uint8_t>(byte(rng));
  }
  src.transMode = mode;
  src.alphaLevel = level;
  src.keyR = src.keyG = src.keyB = 0;
  Surface dst = randomScreen(rng);
  // The destination is not restored between iterations, since that copy would be timed too; from
  // the second iteration on, the source is drawn over its own result.
  for (auto _ : state) {
    src.drawTo(dst, nullptr, 0, 0);
    benchmark::DoNotOptimize(dst.bits.data());
    benchmark::ClobberMemory();
  }
}

void BM_DrawCopy(benchmark::State& s) { drawScreen(s, TransMode::Copy, -1); }
void BM_DrawColourKey(benchmark::State& s) { drawScreen(s, TransMode::ColourKey, -1); }
void BM_DrawLeftup(benchmark::State& s) { drawScreen(s, TransMode::LeftUp, -1); }
void BM_DrawAlphaMask(benchmark::State& s) { drawScreen(s, TransMode::Alpha, -1); }
// The three variants with level 128 are held against pixman's plain OVER in the table, not against
// the memcpy.
void BM_DrawCopyLevel(benchmark::State& s) { drawScreen(s, TransMode::Copy, 128); }
void BM_DrawKeyLevel(benchmark::State& s) { drawScreen(s, TransMode::ColourKey, 128); }
void BM_DrawAlphaMaskLevel(benchmark::State& s) { drawScreen(s, TransMode::Alpha, 128); }

// pixman OVER of a 640x480 premultiplied a8r8g8b8 source with random alpha, optionally through a
// constant a8 mask, onto an x8r8g8b8 destination.
void pixmanOver(benchmark::State& state, bool constantMask) {
  std::mt19937 rng(2);
  std::vector<uint32_t> src(kW * kH), dst(kW * kH);
  std::uniform_int_distribution<uint32_t> byte(0, 255);
  for (uint32_t& p : src) {
    uint32_t a = byte(rng);
    // Premultiplied colour never exceeds its alpha: a byte of 200 with alpha 128 becomes 200 * 128
    // / 255 = 100.
    auto c = [&] { return byte(rng) * a / 255; };
    p = (a << 24) | (c() << 16) | (c() << 8) | c();
  }
  for (uint32_t& p : dst) p = byte(rng) << 16 | byte(rng) << 8 | byte(rng);
  // The images use the vectors' memory directly, so the vectors must outlive them and must not be
  // resized. The last argument is the row stride in bytes, 2560.
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, src.data(), kW * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, dst.data(), kW * 4);
  // Channels are 16 bits wide, so 0x8000 is about half. Only the alpha matters, as the fill serves
  // as a mask.
  pixman_color_t half{0, 0, 0, 0x8000};
  // With a null mask, pixman composites the source unmasked.
  pixman_image_t* m = constantMask ? pixman_image_create_solid_fill(&half) : nullptr;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  if (m) pixman_image_unref(m);
  pixman_image_unref(s);
  pixman_image_unref(d);
}

void BM_PixmanOver(benchmark::State& s) { pixmanOver(s, false); }
void BM_PixmanOverConstantMask(benchmark::State& s) { pixmanOver(s, true); }

// Random mask bytes in the right half of an alpha picture.
void randomMaskHalf(std::mt19937& rng, Surface& s) {
  std::uniform_int_distribution<int> byte(0, 255);
  // The split follows the picture's own width: one 400 wide gets its mask in columns 200 to 399.
  for (int y = 0; y < s.height; ++y)
    for (int x = s.width / 2; x < s.width; ++x) s.rowFromTop(y)[x * 3] = static_cast<uint8_t>(byte(rng));
}

// A whole-screen composition: a background, three alpha standing pictures, 64 sprites of mixed modes
// and levels, and the monochrome filter.
void BM_ComposeScene(benchmark::State& state) {
  std::mt19937 rng(3);
  auto t = std::make_unique<testing::ScriptHarness>();
  GraphicsState& g = t->engine().graphics;
  g.bgSurface = randomScreen(rng);
  for (int i = 0; i < 3; ++i) {
    StandSlot& st = g.stands.edit(i);
    st.name = "stand";
    st.surface = testing::randomPicture(rng, 2 * 200, 400);
    st.surface.transMode = TransMode::Alpha;
    randomMaskHalf(rng, st.surface);
    // Half the visible width of 200 is taken off to centre the picture, and 80 + 400 = 480 puts
    // its foot on the bottom edge.
    st.x = g.standCentre[i] - 100;
    st.y = 80;
  }
  const TransMode modes[] = {TransMode::Copy, TransMode::LeftUp, TransMode::ColourKey, TransMode::Alpha};
  for (int n = 0; n < 64; ++n) {
    // Every third slot is used, 0 to 189, so the sprites are spread out with gaps between them.
    SpriteSlot& sp = g.sprites.edit(n * 3);
    TransMode mode = modes[n % 4];
    sp.name = "sprite";
    sp.visible = 1;
    // An alpha sprite is made twice as wide for its mask half, so that each sprite covers 64x48 on
    // the screen.
    sp.surface = testing::randomPicture(rng, mode == TransMode::Alpha ? 128 : 64, 48, mode == TransMode::Copy ? 0 : 8);
    sp.surface.transMode = mode;
    if (mode == TransMode::Alpha) randomMaskHalf(rng, sp.surface);
    // The level cycles by 3 and the mode by 4, so all twelve pairings of mode and level occur.
    // Sprite 10 is colour-keyed without a level.
    sp.surface.alphaLevel = n % 3 == 0 ? 160 : -1;
    // An 8 by 8 grid shifted up and left, so that the first column and row are cut by the screen's
    // edge. Sprite 10 lands in column 2, row 1, at x 152 and y 54.
    sp.x = (n % 8) * 80 - 8;
    sp.y = (n / 8) * 60 - 6;
  }
  g.screen.edit().monochrome = true;
  g.screen.edit().tintR = 255, g.screen.edit().tintG = 200, g.screen.edit().tintB = 150;
  for (auto _ : state) {
    compose(t->engine(), kWholeScreen);
    benchmark::DoNotOptimize(g.composeSurface.bits.data());
    benchmark::ClobberMemory();
  }
}

// One whole-screen frame of the cross-fade (kind 10) and of the soft mask wipe (kind 18).
void BM_CrossFadeFrame(benchmark::State& state) {
  std::mt19937 rng(4);
  Surface old = randomScreen(rng), now = randomScreen(rng), out = randomScreen(rng);
  int first = 0;
  for (auto _ : state) {
    // The flag alternates 1, 0, 1 and so on, so that the figure averages both of its cases; the
    // last argument stays fixed.
    crossFadeFrame(old, now, out, kWholeScreen, first ^= 1, 100);
    benchmark::DoNotOptimize(out.bits.data());
    benchmark::ClobberMemory();
  }
}

void BM_SoftMaskWipeFrame(benchmark::State& state) {
  std::mt19937 rng(5);
  Surface old = randomScreen(rng), now = randomScreen(rng), mask = randomScreen(rng), out = randomScreen(rng);
  for (auto _ : state) {
    // The pictures, the mask and the step stay the same, so each iteration computes the same
    // frame.
    softWipeFrame(old, now, mask, out, kWholeScreen, 300);
    benchmark::DoNotOptimize(out.bits.data());
    benchmark::ClobberMemory();
  }
}

// Registration happens before main. The function name given here is the one the table in main
// looks up, so a renamed benchmark must be renamed there too.
BENCHMARK(BM_Memcpy)->Repetitions(kRepetitions);
BENCHMARK(BM_DrawCopy)->Repetitions(kRepetitions);
BENCHMARK(BM_DrawColourKey)->Repetitions(kRepetitions);
BENCHMARK(BM_DrawLeftup)->Repetitions(kRepetitions);
BENCHMARK(BM_PixmanOver)->Repetitions(kRepetitions);
BENCHMARK(BM_PixmanOverConstantMask)->Repetitions(kRepetitions);
BENCHMARK(BM_DrawAlphaMask)->Repetitions(kRepetitions);
BENCHMARK(BM_DrawAlphaMaskLevel)->Repetitions(kRepetitions);
BENCHMARK(BM_DrawCopyLevel)->Repetitions(kRepetitions);
BENCHMARK(BM_DrawKeyLevel)->Repetitions(kRepetitions);
BENCHMARK(BM_ComposeScene)->Repetitions(kRepetitions);
BENCHMARK(BM_CrossFadeFrame)->Repetitions(kRepetitions);
BENCHMARK(BM_SoftMaskWipeFrame)->Repetitions(kRepetitions);

}  // namespace
}  // namespace zorv::engine

// Each row needs both of its benchmarks, so a filter must match the anchor as well to show a
// ratio. With a memcpy of 40000 ns, the scene's limit of 8 allows 320000 ns. A limit below 1, such
// as 0.75, demands a time shorter than the anchor's, and the two effect frames have no target.
int main(int argc, char** argv) {
  return zorv::bench::runWithSummary(
      argc, argv,
      {
          {"BM_DrawCopy", "BM_Memcpy", 1.5},
          {"BM_DrawColourKey", "BM_Memcpy", 3.0},
          {"BM_DrawLeftup", "BM_Memcpy", 3.0},
          {"BM_DrawAlphaMask", "BM_PixmanOver", 0.75},
          {"BM_DrawAlphaMaskLevel", "BM_PixmanOver", 0.75},
          {"BM_DrawCopyLevel", "BM_PixmanOver", 0.75},
          {"BM_DrawKeyLevel", "BM_PixmanOver", 0.75},
          {"BM_ComposeScene", "BM_Memcpy", 8},
          {"BM_CrossFadeFrame", "BM_PixmanOverConstantMask", 0},
          {"BM_SoftMaskWipeFrame", "BM_PixmanOverConstantMask", 0},
      });
}
