// One 26x26 character cell's glyph, drawn the first time (rendered at triple size, struck over itself
// for the bold weight and again for bold text, filtered) and again from the cache, each beside
// FreeType's own render of the same character at 78 pixels in the same run: what any renderer pays
// for that glyph at that size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_summary.h"
#include "bench/text/freetype_anchor.h"
#include "engine/text/glyph_cache.h"

namespace zorv::engine {
namespace {

constexpr const char* kFontFile = bench::kPinnedFontFile;
constexpr int kRepetitions = 12;
// 漢, the anchor's character.
constexpr uint8_t kLead = 0x8A, kTrail = 0xBF;

platform::GlyphService& service() {
  static std::unique_ptr<platform::GlyphService> s = [] {
    platform::GlyphServiceSetup setup;
    setup.fontFile = kFontFile;
    std::string why;
    auto made = platform::GlyphService::create(setup, &why);
    if (!made) {
      std::fprintf(stderr, "text_bench: %s (install fonts-ipafont-gothic)\n", why.c_str());
      std::exit(1);
    }
    return made;
  }();
  return *s;
}

void BM_FreeTypeRender78(benchmark::State& state) { bench::freeTypeRender78(state); }

void firstDraw(benchmark::State& state, bool bold) {
  platform::FaceId face = *service().findFace("");
  GlyphCache cache(service());
  for (auto _ : state) {
    cache.clear();
    benchmark::DoNotOptimize(cache.find(face, 26, 26, bold, kLead, kTrail));
  }
}

void BM_GlyphFirstDraw(benchmark::State& state) { firstDraw(state, false); }
void BM_GlyphFirstDrawBold(benchmark::State& state) { firstDraw(state, true); }

void BM_GlyphFromCache(benchmark::State& state) {
  platform::FaceId face = *service().findFace("");
  GlyphCache cache(service());
  cache.find(face, 26, 26, true, kLead, kTrail);
  for (auto _ : state) benchmark::DoNotOptimize(cache.find(face, 26, 26, true, kLead, kTrail));
}

BENCHMARK(BM_FreeTypeRender78)->Repetitions(kRepetitions);
BENCHMARK(BM_GlyphFirstDraw)->Repetitions(kRepetitions);
BENCHMARK(BM_GlyphFirstDrawBold)->Repetitions(kRepetitions);
BENCHMARK(BM_GlyphFromCache)->Repetitions(kRepetitions);

}  // namespace
}  // namespace zorv::engine

int main(int argc, char** argv) {
  // The figures are a few microseconds each on a shared machine: repetitions of the glyph and of its
  // anchor take turns, so that a busy moment slows both rather than one. A flag given later wins.
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  return zorv::bench::runWithSummary(count, args.data(),
                                     {
                                         {"BM_GlyphFirstDraw", "BM_FreeTypeRender78", 1.5},
                                         {"BM_GlyphFirstDrawBold", "BM_FreeTypeRender78", 1.5},
                                         {"BM_GlyphFromCache", "BM_FreeTypeRender78", 0.1},
                                     });
}
