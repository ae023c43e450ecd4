// One 26x26 character cell's glyph, drawn the first time (rendered at triple size, struck twice when
// bold, filtered) and again from the cache, each beside FreeType's own render of the same glyph at 78
// pixels in the same run: what any renderer pays for that glyph at that size.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <cstdlib>

#include "bench/graphics/bench_summary.h"
#include "engine/text/glyph_cache.h"

namespace zorv::engine {
namespace {

// The font the tests pin, so that the figures are for the same outlines on every machine.
constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr int kRepetitions = 12;
// 漢: a character with many strokes, Shift-JIS 8A BF.
constexpr char32_t kCodePoint = 0x6F22;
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

// FreeType on its own: the face set to 78 pixels, the character loaded and rendered, as a program
// drawing it without any filter would. Bold thickens the outline first, as FreeType's own
// emboldening does (the same strength the service uses), which is the same glyph a bold cell asks for.
void freeTypeRender(benchmark::State& state, bool bold) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, kFontFile, 0, &face) != 0) {
    state.SkipWithError("FreeType cannot open the font");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, 78);
  const FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.x_scale) / 24;
  // The service's own load flags, so that both sides do the same work per glyph.
  const FT_Int32 flags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
  for (auto _ : state) {
    FT_Load_Char(face, kCodePoint, flags);
    if (bold) FT_Outline_EmboldenXY(&face->glyph->outline, strength, 0);
    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

void BM_FreeTypeRender78(benchmark::State& state) { freeTypeRender(state, false); }
void BM_FreeTypeRender78Bold(benchmark::State& state) { freeTypeRender(state, true); }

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
BENCHMARK(BM_FreeTypeRender78Bold)->Repetitions(kRepetitions);
BENCHMARK(BM_GlyphFirstDraw)->Repetitions(kRepetitions);
BENCHMARK(BM_GlyphFirstDrawBold)->Repetitions(kRepetitions);
BENCHMARK(BM_GlyphFromCache)->Repetitions(kRepetitions);

}  // namespace
}  // namespace zorv::engine

int main(int argc, char** argv) {
  return zorv::bench::runWithSummary(argc, argv,
                                     {
                                         {"BM_GlyphFirstDraw", "BM_FreeTypeRender78", 1.5},
                                         {"BM_GlyphFirstDrawBold", "BM_FreeTypeRender78Bold", 1.5},
                                         {"BM_GlyphFirstDrawBold", "BM_FreeTypeRender78", 0},
                                         {"BM_GlyphFromCache", "BM_FreeTypeRender78", 0.1},
                                     });
}
