// The glyph service against real fonts: face lookup and its fallback, the font menu's listing, and
// rendering, including the bytes and cell sizes a script can get wrong.
#include "platform/glyphs/glyph_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "common/sjis.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/scratch.h"

namespace zorv::platform {
namespace {

using testing::kIpaFolder;
using testing::kIpaGothic;
using testing::kIpaPGothic;

std::unique_ptr<GlyphService> serviceOf(GlyphServiceSetup setup) {
  std::string why;
  auto service = GlyphService::create(setup, &why);
  EXPECT_TRUE(service) << why;
  return service;
}

// Only the IPA fonts, so that the answers do not depend on what else the machine has installed.
std::unique_ptr<GlyphService> ipaOnly() { return serviceOf(testing::fontsIn({kIpaFolder})); }

int sum(const GlyphCanvas& c, int x0, int x1) {
  int s = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = x0; x < x1; ++x) s += c.row(y)[x];
  return s;
}

TEST(GlyphFaces, NamesFindTheirFaceAndUnknownNamesTheJapaneseGothic) {
  ASSERT_NO_FATAL_FAILURE(testing::requireIpaFonts());
  auto service = ipaOnly();
  ASSERT_TRUE(service);
  struct Case {
    const char* utf8Name;
    const std::string& file;
  } cases[] = {
      {"IPAGothic", kIpaGothic},      {"ipagothic", kIpaGothic},  // family names ignore case
      {"IPAゴシック", kIpaGothic},    {"IPAPGothic", kIpaPGothic}, {"IPA Pゴシック", kIpaPGothic},
      {"ＭＳ ゴシック", kIpaGothic},  // the default face, absent on this system
      {"ＭＳ 明朝", kIpaGothic},      {"No Such Face", kIpaGothic}, {"", kIpaGothic},
  };
  for (const Case& c : cases) {
    std::string why;
    std::optional<FaceId> face = service->findFace(utf8ToSjis(c.utf8Name), &why);
    ASSERT_TRUE(face) << c.utf8Name << ": " << why;
    EXPECT_EQ(service->faceFile(*face), c.file) << c.utf8Name;
  }
  // One face behind every name of one file, so that a cache keyed by face shares their glyphs.
  EXPECT_EQ(service->findFace(utf8ToSjis("ＭＳ ゴシック")), service->findFace("IPAGothic"));
  EXPECT_NE(service->findFace("IPAGothic"), service->findFace("IPAPGothic"));
}

TEST(GlyphFaces, AFaceThatCannotDrawJapaneseIsNotTaken) {
  ASSERT_NO_FATAL_FAILURE(testing::requireIpaFonts());
  ASSERT_NO_FATAL_FAILURE(testing::requireDejaVuFonts());
  auto service = serviceOf(testing::fontsIn({kIpaFolder, testing::kDejaVuFolder}));
  ASSERT_TRUE(service);
  for (const char* name : {"DejaVu Sans Mono", "DejaVu Sans"}) {
    std::optional<FaceId> face = service->findFace(name);
    ASSERT_TRUE(face) << name;
    EXPECT_EQ(service->faceFile(*face), kIpaGothic) << name;
  }
  // Nor is it listed: the font menu offers faces that can draw the game's text.
  EXPECT_EQ(service->fixedPitchFaces(), std::vector<std::string>{utf8ToSjis("IPAゴシック")});
}

TEST(GlyphFaces, TheSystemConfigurationGivesTheDefaultFaceAJapaneseFont) {
  ASSERT_NO_FATAL_FAILURE(testing::requireIpaFonts());
  auto service = serviceOf({});
  ASSERT_TRUE(service);
  std::optional<FaceId> face = service->findFace(utf8ToSjis("ＭＳ ゴシック"));
  ASSERT_TRUE(face);
  // fontconfig's own best match for the name is a Latin face; the service must not take it.
  GlyphCanvas canvas;
  ASSERT_TRUE(service->renderCell(*face, 26, 26, false, 0x82, 0xA0, canvas));  // あ
  EXPECT_GT(sum(canvas, 0, canvas.width), 0) << service->faceFile(*face) << " has no あ";
}

TEST(GlyphFaces, NoJapaneseFontIsAReasonNotACrash) {
  auto service = serviceOf(testing::fontsIn({ZORV_SOURCE_DIR "/tests/platform_glyphs/data/no-fonts"}));
  ASSERT_TRUE(service);
  std::string why;
  EXPECT_FALSE(service->findFace(utf8ToSjis("ＭＳ ゴシック"), &why));
  EXPECT_NE(why.find("fonts-ipafont-gothic"), std::string::npos) << why;
  EXPECT_TRUE(service->fixedPitchFaces().empty());
}

TEST(GlyphFaces, APinnedFileServesEveryName) {
  ASSERT_NO_FATAL_FAILURE(testing::requireIpaFonts());
  auto service = serviceOf(testing::pinnedFont(kIpaPGothic));
  ASSERT_TRUE(service);
  for (const char* name : {"IPAGothic", "ＭＳ ゴシック", ""}) {
    std::optional<FaceId> face = service->findFace(utf8ToSjis(name));
    ASSERT_TRUE(face) << name;
    EXPECT_EQ(service->faceFile(*face), kIpaPGothic) << name;
  }
  EXPECT_EQ(service->fixedPitchFaces(), std::vector<std::string>{utf8ToSjis("IPA Pゴシック")});

  // A pinned file that is missing or not a font stops the service from starting, naming the file.
  testing::TempFolder folder("glyphs-pinned");
  static constexpr char kJunk[] = "\0\1\0\0 not really a font";
  folder.write("junk.ttf", std::string(kJunk, sizeof kJunk - 1));
  for (const std::string& file : {std::string("/nonexistent/font.ttf"), folder / "junk.ttf"}) {
    std::string why;
    EXPECT_FALSE(GlyphService::create(testing::pinnedFont(file), &why)) << file;
    EXPECT_NE(why.find(file), std::string::npos) << why;
  }
}

TEST(GlyphFaces, TheListingHoldsFixedPitchJapaneseFacesOnceEach) {
  ASSERT_NO_FATAL_FAILURE(testing::requireIpaFonts());
  // The proportional IPA P Gothic is left out; the Japanese name is the one shown.
  auto ipa = ipaOnly();
  ASSERT_TRUE(ipa);
  EXPECT_EQ(ipa->fixedPitchFaces(), std::vector<std::string>{utf8ToSjis("IPAゴシック")});

  // The system has the same file twice (the alternatives link): one entry. Every name can be asked
  // for again and finds a face of that name.
  auto system = serviceOf({});
  ASSERT_TRUE(system);
  const std::vector<std::string>& names = system->fixedPitchFaces();
  EXPECT_EQ(std::count(names.begin(), names.end(), utf8ToSjis("IPAゴシック")), 1);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_LE(names.size(), GlyphService::kMaxListedFaces);
  for (const std::string& name : names) {
    EXPECT_LE(name.size(), GlyphService::kMaxFaceNameBytes);
    EXPECT_NE(name.front(), '@');
    std::optional<FaceId> face = system->findFace(name);
    ASSERT_TRUE(face) << sjisToUtf8(name);
    EXPECT_EQ(system->faceFamily(*face), sjisToUtf8(name));
  }
  // Built once: the same list, not a new one, the second time.
  EXPECT_EQ(&system->fixedPitchFaces(), &names);
}

TEST(GlyphRendering, ACellIsRenderedAtTripleSizeFromItsTopLeft) {
  ASSERT_NO_FATAL_FAILURE(testing::requireIpaFonts());
  auto service = serviceOf(testing::pinnedFont(kIpaGothic));
  ASSERT_TRUE(service);
  FaceId face = *service->findFace("");
  GlyphCanvas canvas;
  ASSERT_TRUE(service->renderCell(face, 26, 20, false, 0x8A, 0xBF, canvas));  // 漢
  EXPECT_EQ(canvas.width, 78);
  EXPECT_EQ(canvas.height, 60);
  ASSERT_EQ(canvas.pixels.size(), 78u * 60u);
  // A full-width character covers both halves of the cell.
  EXPECT_GT(sum(canvas, 0, 39), 0);
  EXPECT_GT(sum(canvas, 39, 78), 0);

  // Two half-width characters share the cell, one in each half; a blank leaves its half black.
  ASSERT_TRUE(service->renderCell(face, 26, 26, false, 'A', ' ', canvas));
  EXPECT_GT(sum(canvas, 0, 39), 0);
  EXPECT_EQ(sum(canvas, 39, 78), 0);
  ASSERT_TRUE(service->renderCell(face, 26, 26, false, ' ', 0xB1, canvas));  // half-width ｱ
  EXPECT_EQ(sum(canvas, 0, 39), 0);
  EXPECT_GT(sum(canvas, 39, 78), 0);

  // Bold thickens the strokes: more coverage in the same cell.
  ASSERT_TRUE(service->renderCell(face, 26, 26, false, 0x8A, 0xBF, canvas));
  int regular = sum(canvas, 0, canvas.width);
  ASSERT_TRUE(service->renderCell(face, 26, 26, true, 0x8A, 0xBF, canvas));
  EXPECT_GT(sum(canvas, 0, canvas.width), regular * 11 / 10);
}

TEST(GlyphRendering, BytesThatFormNoCharacterLeaveTheCellBlack) {
  ASSERT_NO_FATAL_FAILURE(testing::requireIpaFonts());
  auto service = serviceOf(testing::pinnedFont(kIpaGothic));
  ASSERT_TRUE(service);
  FaceId face = *service->findFace("");
  struct Case {
    uint8_t first, second;
    const char* what;
  } cases[] = {
      {0x82, 0x20, "a lead byte before a blank"},     {0x82, 0x7F, "a lead byte before DEL"},
      {0x85, 0x40, "an unassigned two-byte code"},    {0xFD, 0xFE, "bytes no Shift-JIS text holds"},
      {0x01, 0x1F, "control bytes"},                  {0x80, 0xA0, "single bytes with no character"},
      {' ', 0x81, "a lead byte alone in the second half"}, {0x81, 0x40, "the full-width blank"},
  };
  GlyphCanvas canvas;
  for (const Case& c : cases) {
    std::string why;
    ASSERT_TRUE(service->renderCell(face, 16, 16, true, c.first, c.second, canvas, &why)) << c.what << ": " << why;
    EXPECT_EQ(sum(canvas, 0, canvas.width), 0) << c.what;
  }
}

TEST(GlyphRendering, CellSizesOutsideTheBoundAreRefused) {
  ASSERT_NO_FATAL_FAILURE(testing::requireIpaFonts());
  auto service = serviceOf(testing::pinnedFont(kIpaGothic));
  ASSERT_TRUE(service);
  FaceId face = *service->findFace("");
  GlyphCanvas canvas;
  struct Size {
    int w, h;
  } refused[] = {{0, 26}, {26, 0}, {-1, 26}, {26, -5}, {641, 26}, {26, 481}, {1 << 30, 1 << 30}, {INT32_MIN, 3}};
  for (Size s : refused) {
    std::string why;
    EXPECT_FALSE(service->renderCell(face, s.w, s.h, false, 0x82, 0xA0, canvas, &why)) << s.w << "x" << s.h;
    EXPECT_NE(why.find("outside"), std::string::npos) << why;
  }
  EXPECT_EQ(service->renderCount(), 0u);
  std::string why;
  EXPECT_FALSE(service->renderCell(face + 1, 26, 26, false, 0x82, 0xA0, canvas, &why));
  EXPECT_FALSE(service->renderCell(-1, 26, 26, false, 0x82, 0xA0, canvas, &why));

  // The largest cells render into a canvas of their triple size, the smallest into 3x3.
  for (Size s : {Size{1, 1}, Size{1, 480}, Size{640, 1}, Size{640, 480}}) {
    ASSERT_TRUE(service->renderCell(face, s.w, s.h, true, 0x82, 0xA0, canvas)) << s.w << "x" << s.h;
    EXPECT_EQ(canvas.width, 3 * s.w);
    EXPECT_EQ(canvas.height, 3 * s.h);
  }
  EXPECT_GT(sum(canvas, 0, canvas.width), 0);  // the 640x480 あ
  EXPECT_EQ(service->renderCount(), 4u);
}

}  // namespace
}  // namespace zorv::platform
