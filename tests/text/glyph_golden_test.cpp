// The exact coverage of a few glyphs from a pinned font file, compared with golden files in git: any
// change in sizing, placement, boldening or the filter shows here as a changed picture.
//
// A golden file is text: a comment line naming the glyph, then one line per row of the cell, each
// coverage value as two hex digits. When a glyph differs (or its file is missing), the test writes
// what it got to the build folder and names the file, to be looked at and copied in once right.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/sjis.h"
#include "engine/text/glyph_cache.h"
#include "tests/platform_glyphs/installed_fonts.h"

namespace zorv::engine {
namespace {

struct Golden {
  const char* name;
  const char* utf8;  // one full-width or two half-width characters
  int w, h;
  bool bold;
};

constexpr Golden kGoldens[] = {
    {"a-hiragana-26-regular", "あ", 26, 26, false},
    {"kan-26-bold", "漢", 26, 26, true},
    {"close-bracket-26-bold", "」", 26, 26, true},
    {"half-width-Ag-16x24-regular", "Ag", 16, 24, false},
};

std::string describe(const Golden& g, const FilteredGlyph& glyph) {
  std::ostringstream out;
  out << "# " << g.utf8 << " " << g.w << "x" << g.h << (g.bold ? " bold" : " regular") << ", ipag.ttf\n";
  static const char* hex = "0123456789abcdef";
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      uint8_t v = glyph.alpha[static_cast<size_t>(y * glyph.width + x)];
      if (x) out << ' ';
      out << hex[v >> 4] << hex[v & 15];
    }
    out << '\n';
  }
  return out.str();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GlyphGolden, PinnedFontGlyphsMatchTheirPictures) {
  ASSERT_NO_FATAL_FAILURE(testing::requireIpaFonts());
  std::string why;
  auto service = platform::GlyphService::create(testing::pinnedFont(testing::kIpaGothic), &why);
  ASSERT_TRUE(service) << why;
  platform::FaceId face = *service->findFace(utf8ToSjis("ＭＳ ゴシック"));
  GlyphCache cache(*service);
  const std::string outDir = ZORV_BINARY_DIR "/glyph-golden";
  for (const Golden& g : kGoldens) {
    std::string sjis = utf8ToSjis(g.utf8);
    ASSERT_EQ(sjis.size(), 2u) << g.name;
    const FilteredGlyph* glyph = cache.find(face, g.w, g.h, g.bold, sjis[0], sjis[1], &why);
    ASSERT_TRUE(glyph) << g.name << ": " << why;
    std::string got = describe(g, *glyph);
    std::string path = std::string(ZORV_SOURCE_DIR "/tests/text/golden/") + g.name + ".txt";
    if (readFile(path) != got) {
      std::filesystem::create_directories(outDir);
      std::string actual = outDir + "/" + g.name + ".txt";
      std::ofstream(actual, std::ios::binary) << got;
      ADD_FAILURE() << g.name << " differs from " << path << "; what was drawn is in " << actual;
    }
  }
}

}  // namespace
}  // namespace zorv::engine
