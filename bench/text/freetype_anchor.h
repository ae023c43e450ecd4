// The anchor of the glyph benchmarks: FreeType on its own rendering one character at 78 pixels (three
// times a 26-pixel cell), as a program drawing it without any filter would, from the font the tests
// pin, so that the figures are for the same outlines on every machine.
#pragma once

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace zorv::bench {

inline constexpr const char* kPinnedFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
// 漢: a character with many strokes, Shift-JIS 8A BF.
inline constexpr char32_t kManyStrokes = 0x6F22;

inline void freeTypeRender78(benchmark::State& state) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, kPinnedFontFile, 0, &face) != 0) {
    state.SkipWithError("FreeType cannot open the font");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, 78);
  // The glyph service's own load flags, so that both sides do the same work per glyph.
  for (auto _ : state) {
    FT_Load_Char(face, kManyStrokes, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

}  // namespace zorv::bench
