// The same page run at --scale 1, 2 and 1.6: outside the text the larger pictures are the 640x480
// one enlarged by the sharp filter, exactly; inside it the glyphs are drawn from the font at the
// scale (not doubled pixels), their ink where the 640x480 ink is, over a sprite and through the
// window's fade as at 1x.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <filesystem>

#include "platform/png_file.h"
#include "platform/scale_filter.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/golden_picture.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"
#include "tests/text/scenario_games.h"

namespace zorv::engine {
namespace {

namespace fs = std::filesystem;
using platform::PngPicture;

const fs::path kScenarios = fs::path(ZORV_SOURCE_DIR) / "tests/text/scenarios";
constexpr const char* kShots[] = {"page", "sprite", "fading", "gone", "blocks", "resharp"};

// The cells the page's text may take (setwindow 16,16, cells of 26 + the shadow's pixel, 28 apart):
// its first three rows, every column.
bool inTextCells(int x, int y) { return x >= 14 && x <= 16 + 22 * 26 + 2 && y >= 14 && y < 16 + 3 * 28 + 2; }

// White text over the darkened window: ink is what is bright there.
bool ink(uint32_t p) {
  return ((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) > 160 && (p & 0xFF) > 160;
}

class SharpPictures : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::requireIpaFonts()); }

  // The shots of one run at `scale`, by name.
  std::map<std::string, PngPicture> run(const std::string& scale) {
    const fs::path dir = fs::path(ZORV_BINARY_DIR) / "text_scenarios" / ("sharp-" + scale);
    fs::remove_all(dir);
    EXPECT_TRUE(testing::makeTextScenarioGame("sharp", dir / "game"));
    const testing::ProgramRun r = testing::runEngine(
        dir.string(), "--tape " + testing::shellQuoted((kScenarios / "sharp/sharp.tape").string()) + " --scale " + scale +
                          " --shots " + testing::shellQuoted((dir / "shots").string()) + " --idle-limit 1000 " +
                          testing::shellQuoted((dir / "game").string()));
    EXPECT_EQ(r.code, 0) << r.err << r.transcript;
    std::map<std::string, PngPicture> shots;
    for (const char* name : kShots) {
      std::string why;
      auto pic = platform::readPng((dir / "shots" / (std::string(name) + ".png")).string(), &why);
      EXPECT_TRUE(pic) << name << ": " << why;
      if (pic) shots[name] = std::move(*pic);
    }
    return shots;
  }

  testing::ScopedEnv font_{"ZORV_FONT_FILE", testing::kIpaGothic};
};

TEST_F(SharpPictures, TextAtTwiceAndAtOnePointSixOfTheSamePage) {
  auto one = run("1"), two = run("2"), fraction = run("1.6");
  ASSERT_EQ(one.size(), 6u);
  ASSERT_EQ(two.size(), 6u);
  ASSERT_EQ(fraction.size(), 6u);
  for (const char* name : kShots) {
    SCOPED_TRACE(name);
    const PngPicture &a = one[name], &b = two[name], &c = fraction[name];
    ASSERT_EQ(a.width, 640);
    ASSERT_EQ(b.width, 1280);
    ASSERT_EQ(b.height, 960);
    ASSERT_EQ(c.width, 1024);
    ASSERT_EQ(c.height, 768);

    // Outside the text's cells, 2x is 1x with every pixel doubled.
    int differ = 0;
    for (int y = 0; y < 960; ++y)
      for (int x = 0; x < 1280; ++x)
        if (!inTextCells(x / 2, y / 2) && b.at(x, y) != a.at(x / 2, y / 2)) ++differ;
    EXPECT_EQ(differ, 0);

    // 1.6x is the 2x picture reduced, and outside the text (and one pixel around it, which the
    // reduction reaches) the sharp filter of the 1x picture.
    std::vector<uint32_t> reduced(1024 * 768), filtered(1024 * 768);
    platform::reduceArea({b.pixels.data(), 1280, 960, 1280}, {reduced.data(), 1024, 768, 1024}, {0, 0, 1280, 960});
    EXPECT_TRUE(reduced == c.pixels);
    platform::scaleSharp({a.pixels.data(), 640, 480, 640}, {filtered.data(), 1024, 768, 1024});
    differ = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) {
        const int ox = x * 5 / 8, oy = y * 5 / 8;
        const bool near = inTextCells(ox, oy) || inTextCells(ox + 1, oy + 1) || inTextCells(ox - 1, oy - 1);
        if (!near && c.at(x, y) != filtered[static_cast<size_t>(y) * 1024 + x]) ++differ;
      }
    EXPECT_EQ(differ, 0);
  }

  // Inside the cells of the page (over the window, then over the sprite): glyphs from the font, not
  // blocks, and their ink where the 1x ink lies.
  for (const char* name : {"page", "sprite", "resharp"}) {
    SCOPED_TRACE(name);
    const PngPicture &a = one[name], &b = two[name];
    int inked = 0, uniform = 0, astray = 0, inkPixels = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (!inTextCells(x, y)) continue;
        const uint32_t q[4] = {b.at(2 * x, 2 * y), b.at(2 * x + 1, 2 * y), b.at(2 * x, 2 * y + 1), b.at(2 * x + 1, 2 * y + 1)};
        if (!(ink(q[0]) || ink(q[1]) || ink(q[2]) || ink(q[3]))) continue;
        ++inked;
        if (q[0] == q[1] && q[0] == q[2] && q[0] == q[3]) ++uniform;
        for (uint32_t p : q) {
          if (!ink(p)) continue;
          ++inkPixels;
          bool near = false;
          for (int dy = -1; dy <= 1 && !near; ++dy)
            for (int dx = -1; dx <= 1 && !near; ++dx) near = ink(a.at(std::clamp(x + dx, 0, 639), std::clamp(y + dy, 0, 479)));
          if (!near) ++astray;
        }
      }
    EXPECT_GT(inked, 300);
    EXPECT_LT(uniform * 2, inked) << uniform << " of " << inked << " inked blocks are uniform";
    EXPECT_EQ(astray, 0) << "of " << inkPixels;
  }

  // The sprite lies under the text at 2x as at 1x: it shows (not the window's colour) between the
  // glyphs it lies under, and the text stays drawn over it.
  EXPECT_NE(one["sprite"].pixels, one["page"].pixels);

  // Halfway through the window's fade the text is neither there nor gone, and at 2x it fades as
  // glyphs of the font: the blocks the page's ink covered are still mostly not uniform.
  const PngPicture &page2 = two["page"], &fading2 = two["fading"], &gone2 = two["gone"];
  int inked = 0, uniform = 0, between = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (!inTextCells(x, y) || !ink(page2.at(2 * x, 2 * y))) continue;
      ++inked;
      const uint32_t q[4] = {fading2.at(2 * x, 2 * y), fading2.at(2 * x + 1, 2 * y), fading2.at(2 * x, 2 * y + 1),
                             fading2.at(2 * x + 1, 2 * y + 1)};
      if (q[0] == q[1] && q[0] == q[2] && q[0] == q[3]) ++uniform;
      if (q[0] != page2.at(2 * x, 2 * y) && q[0] != gone2.at(2 * x, 2 * y)) ++between;
    }
  EXPECT_GT(inked, 300);
  EXPECT_LT(uniform * 2, inked);
  EXPECT_GT(between * 2, inked) << "the fade's middle shows the text half faded";

  // With 原寸拡大 chosen, the next page is the 640x480 picture doubled everywhere, its text too.
  const PngPicture &blocks1 = one["blocks"], &blocks2 = two["blocks"];
  int differ = 0, inkBlocks = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x) {
      if (blocks2.at(x, y) != blocks1.at(x / 2, y / 2)) ++differ;
      if (x % 2 == 0 && y % 2 == 0 && inTextCells(x / 2, y / 2) && ink(blocks2.at(x, y))) ++inkBlocks;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(inkBlocks, 100);
  // くっきり again draws the page on the screen from the font at once (checked with the page above);
  // outside the text (where the wait's cursor turns) the 640x480 picture stays as it was.
  differ = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (!inTextCells(x, y) && one["resharp"].at(x, y) != blocks1.at(x, y)) ++differ;
  EXPECT_EQ(differ, 0);

  // The 2x page, reviewed once.
  EXPECT_EQ(testing::compareGolden({page2.pixels.data(), 1280, 960}, "tests/text/scenarios/sharp/golden/page-2x.png"), "");
}

}  // namespace
}  // namespace zorv::engine
