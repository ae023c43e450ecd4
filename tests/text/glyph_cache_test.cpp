// The filtered-glyph cache: what it renders again and what it does not, its bound, and its refusals.
#include "engine/text/glyph_cache.h"

#include <gtest/gtest.h>

#include "common/sjis.h"
#include "tests/platform_glyphs/installed_fonts.h"

namespace zorv::engine {
namespace {

using platform::FaceId;
using platform::GlyphService;

// These tests drive the glyph cache over a real font service and judge it by the service's render
// counter: a hit leaves the count alone, a miss raises it by one. Each test gets a fresh service
// from the fixture and builds its own cache on it, so counts and entries start from nothing. The
// service must outlive the cache, which holds as the fixture owns it and the cache is a local of
// the test.
class GlyphCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here or below ends the set-up, and the test body is then not run with a null
    // service.
    ASSERT_NO_FATAL_FAILURE(testing::requireIpaFonts());
    std::string why;
    service = GlyphService::create(testing::fontsIn({testing::kIpaFolder}), &why);
    ASSERT_TRUE(service) << why;
    gothic = *service->findFace("IPAGothic");
    proportional = *service->findFace("IPAPGothic");
  }
  std::unique_ptr<GlyphService> service;
  // -1 is an id the cache refuses, so a face that was not set cannot pass for a real one.
  FaceId gothic = -1, proportional = -1;
};

TEST_F(GlyphCacheTest, ASecondRequestRendersNothing) {
  GlyphCache cache(*service);
  const FilteredGlyph* first = cache.find(gothic, 26, 26, true, 0x8A, 0xBF);  // 漢
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width, 26);
  EXPECT_EQ(first->height, 26);
  // A copy, because the second request returns the same object: comparing its bytes with
  // themselves would prove nothing.
  std::vector<uint8_t> alpha = first->alpha;
  EXPECT_EQ(service->renderCount(), 1u);

  const FilteredGlyph* again = cache.find(gothic, 26, 26, true, 0x8A, 0xBF);
  EXPECT_EQ(service->renderCount(), 1u);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->alpha, alpha);

  // The default name finds the same face, so its glyphs are the same entries.
  cache.find(*service->findFace(utf8ToSjis("ＭＳ ゴシック")), 26, 26, true, 0x8A, 0xBF);
  EXPECT_EQ(service->renderCount(), 1u);
}

TEST_F(GlyphCacheTest, EveryPartOfTheKeyMakesADifferentGlyph) {
  GlyphCache cache(*service);
  ASSERT_TRUE(cache.find(gothic, 26, 26, true, 0x8A, 0xBF));
  struct Variant {
    FaceId face;
    int w, h;
    bool bold;
    uint8_t first, second;
    const char* what;
  } variants[] = {
      {proportional, 26, 26, true, 0x8A, 0xBF, "face"},  {gothic, 24, 26, true, 0x8A, 0xBF, "width"},
      {gothic, 26, 24, true, 0x8A, 0xBF, "height"},      {gothic, 26, 26, false, 0x8A, 0xBF, "bold"},
      {gothic, 26, 26, true, 0x8A, 0xC0, "trail byte"}, {gothic, 26, 26, true, 0x8B, 0xBF, "lead byte"},
  };
  // Each variant differs from the glyph above in one part of the key, so each must add exactly one
  // render.
  uint64_t renders = service->renderCount();
  for (const Variant& v : variants) {
    const FilteredGlyph* g = cache.find(v.face, v.w, v.h, v.bold, v.first, v.second);
    ASSERT_TRUE(g) << v.what;
    EXPECT_EQ(service->renderCount(), ++renders) << v.what;
    EXPECT_EQ(g->width, v.w);
    EXPECT_EQ(g->height, v.h);
  }
  // The first glyph and its six variants, all still held; the second pass below therefore hits
  // every time.
  EXPECT_EQ(cache.size(), 7u);
  for (const Variant& v : variants) cache.find(v.face, v.w, v.h, v.bold, v.first, v.second);
  EXPECT_EQ(service->renderCount(), renders);
}

TEST_F(GlyphCacheTest, APageDrawnAgainRendersNothing) {
  // A full 23x16 page of running text, then the same page again (a redraw after a hide and show).
  const std::string text = utf8ToSjis(
      "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
      "ニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た。");
  GlyphCache cache(*service);
  auto drawPage = [&] {
    for (int cell = 0; cell < 23 * 16; ++cell) {
      // Every character of the text takes two bytes, so an even offset is always a lead byte, and
      // the text starts over when it runs out before the page does.
      size_t at = (2 * cell) % text.size();
      ASSERT_TRUE(cache.find(gothic, 26, 26, true, text[at], text[at + 1]));
    }
  };
  drawPage();
  uint64_t firstPage = service->renderCount();
  // Equal counts mean that no glyph was rendered twice and none was dropped while the page was
  // drawn.
  EXPECT_EQ(firstPage, cache.size());
  EXPECT_LT(firstPage, 23u * 16u);  // repeated characters were rendered once
  drawPage();
  EXPECT_EQ(service->renderCount(), firstPage);
}

TEST_F(GlyphCacheTest, OverItsBudgetTheLeastRecentlyUsedGlyphGoes) {
  // One byte of cover per pixel, 676 here, plus the fixed charge per entry; the budget below holds
  // exactly two such glyphs.
  const size_t one = 26 * 26 + GlyphCache::kEntryChargeBytes;
  GlyphCache cache(*service, 2 * one);
  const uint8_t a = 0xA0, b = 0xA2, c = 0xA4;  // あ い う
  cache.find(gothic, 26, 26, false, 0x82, a);
  cache.find(gothic, 26, 26, false, 0x82, b);
  cache.find(gothic, 26, 26, false, 0x82, a);  // あ is now the more recent
  cache.find(gothic, 26, 26, false, 0x82, c);  // い goes
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.bytes(), 2 * one);
  uint64_t renders = service->renderCount();
  // The two survivors are asked for first: asking for the dropped glyph renders it and pushes out
  // another, which would spoil this check.
  cache.find(gothic, 26, 26, false, 0x82, a);
  cache.find(gothic, 26, 26, false, 0x82, c);
  EXPECT_EQ(service->renderCount(), renders);
  cache.find(gothic, 26, 26, false, 0x82, b);
  EXPECT_EQ(service->renderCount(), renders + 1);
  EXPECT_LE(cache.bytes(), 2 * one);

  // A glyph larger than the whole budget is still made and kept, alone.
  const FilteredGlyph* big = cache.find(gothic, 640, 480, true, 0x82, a);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->alpha.size(), 640u * 480u);
  EXPECT_EQ(cache.size(), 1u);
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(GlyphCacheTest, RefusedCellsAndFacesAreAReason) {
  GlyphCache cache(*service);
  struct Case {
    FaceId face;
    // Height 481 is just past the 480 accepted in the test above. The low 24 bits of 1 << 24 are
    // zero, so an id cut to them would pass for face 0.
    int w, h;
  } cases[] = {{gothic, 0, 26}, {gothic, 26, 0}, {gothic, -26, 26}, {gothic, 100000, 26},
               {gothic, 26, 481}, {-1, 26, 26}, {99, 26, 26},     {1 << 24, 26, 26}};
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(cache.find(c.face, c.w, c.h, false, 0x82, 0xA0, &why)) << c.face << " " << c.w << "x" << c.h;
    EXPECT_FALSE(why.empty());
  }
  // A refusal comes before any rendering and leaves no empty entry behind.
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(service->renderCount(), 0u);
}

}  // namespace
}  // namespace zorv::engine
