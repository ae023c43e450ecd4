// The built engine drawing text, headless with a pinned font: screenshots at the tape's moments
// against golden pictures kept in git. The game's pictures are made here (patterns, not data).
//
// A screenshot that differs from its golden picture (or has none yet) is named in the failure; the
// run's folder stays in the build tree, so that the new picture can be looked at and, once right,
// copied over the golden one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/graphics/bmp_file.h"
#include "platform/png_file.h"
#include "tests/graphics/pictures.h"
#include "tests/media/sound_fixtures.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"
#include "tests/support/script_harness.h"

namespace zorv::engine {
namespace {

namespace fs = std::filesystem;
using testing::setPixel;

const fs::path kScenarios = fs::path(ZORV_SOURCE_DIR) / "tests/text/scenarios";

// A soft diagonal gradient: text and its shadow show against every shade.
Surface background() {
  Surface s;
  s.create(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      setPixel(s, x, y, static_cast<uint32_t>((40 + x / 4) << 16 | (60 + y / 3) << 8 | (120 + (x + y) / 10)));
  return s;
}

// Wide stripes, to show the text recomposed over another picture.
Surface otherBackground() {
  Surface s;
  s.create(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) setPixel(s, x, y, ((x / 40 + y / 40) % 2) ? 0x406030 : 0x7090b0);
  return s;
}

// A window picture with a rounded-off frame; its black top-left pixel makes black transparent.
Surface windowPicture() {
  Surface s;
  s.create(592, 150);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 592; ++x) {
      const bool corner = (x < 6 || x > 585) && (y < 6 || y > 143);
      const bool frame = x < 4 || x > 587 || y < 4 || y > 145;
      setPixel(s, x, y, corner ? 0 : frame ? 0xe0d0a0 : 0x302848 + static_cast<uint32_t>(y / 10));
    }
  return s;
}

// Three cells of 16 x 16 (a leftup key: the black corner is transparent), each a different shape.
Surface cursorPicture(uint32_t colour) {
  Surface s;
  s.create(48, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x) {
      const int cell = x / 16, cx = x % 16;
      const bool on = cx >= 2 && cx < 14 && y >= 2 + cell * 3 && y < 14 - cell * 2;
      setPixel(s, x, y, on ? colour : 0);
    }
  return s;
}

// A lookback button of 24 x 24: an arrow up or down, bright while the pointer is over it; its black
// top-left pixel makes black transparent.
Surface arrowPicture(bool up, uint32_t colour) {
  Surface s;
  s.create(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const int row = up ? y : 23 - y;
      const bool on = row >= 4 && row < 20 && std::abs(x - 12) <= (row - 4) / 2;
      setPixel(s, x, y, on ? colour : 0);
    }
  return s;
}

std::string sjisFile(const fs::path& utf8File) { return testing::sjis(testing::readText(utf8File.string())); }

class WindowPictures : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::requireIpaFonts()); }

  int run(const std::string& name) {
    name_ = name;
    dir_ = fs::path(ZORV_BINARY_DIR) / "text_scenarios" / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "game");
    {
      std::FILE* f = std::fopen((dir_ / "game/0.txt").c_str(), "wb");
      const std::string text = sjisFile(kScenarios / name / "scenario.txt");
      EXPECT_TRUE(f && std::fwrite(text.data(), 1, text.size(), f) == text.size());
      if (f) std::fclose(f);
    }
    for (const auto& [file, picture] : std::initializer_list<std::pair<const char*, Surface>>{
             {"bg.bmp", background()},
             {"bg2.bmp", otherBackground()},
             {"win.bmp", windowPicture()},
             {"cursor0.bmp", cursorPicture(0xffe040)},
             {"cursor1.bmp", cursorPicture(0x40e0ff)},
             {"uoncur.bmp", arrowPicture(true, 0xffa020)},
             {"uoffcur.bmp", arrowPicture(true, 0x806040)},
             {"doncur.bmp", arrowPicture(false, 0xffa020)},
             {"doffcur.bmp", arrowPicture(false, 0x806040)}})
      EXPECT_TRUE(saveBmp(picture, (dir_ / "game" / file).string()));
    // The page sound is a real WAVE file: the mixer plays it.
    const std::vector<uint8_t> tick = testing::waveBytes({}, 441, testing::sine(880, 44100));
    std::FILE* f = std::fopen((dir_ / "game/turn.wav").c_str(), "wb");
    EXPECT_TRUE(f && std::fwrite(tick.data(), 1, tick.size(), f) == tick.size());
    if (f) std::fclose(f);
    run_ = testing::runEngine(dir_.string(), "--tape " + testing::shellQuoted((kScenarios / name / (name + ".tape")).string()) +
                                                 " --shots " + testing::shellQuoted((dir_ / "shots").string()) +
                                                 " --idle-limit 1000 " + testing::shellQuoted((dir_ / "game").string()));
    return run_.code;
  }

  // The screenshot against the golden picture of the same name, or of another (a state that must
  // look exactly as an earlier one did).
  std::string compareShot(const std::string& shot, const std::string& golden = "") const {
    std::string why;
    const fs::path gotPath = dir_ / "shots" / (shot + ".png");
    auto got = platform::readPng(gotPath.string(), &why);
    if (!got) return "no screenshot " + shot + ": " + why;
    const std::string goldenName = golden.empty() ? shot : golden;
    auto want = platform::readPng((kScenarios / name_ / "golden" / (goldenName + ".png")).string(), &why);
    if (!want) return "no golden picture " + goldenName + " (" + why + "); this run's is " + gotPath.string();
    if (got->width != want->width || got->height != want->height) return shot + ": sizes differ";
    for (int y = 0; y < got->height; ++y)
      for (int x = 0; x < got->width; ++x)
        if (got->at(x, y) != want->at(x, y)) {
          char buf[256];
          std::snprintf(buf, sizeof buf, "%s: (%d,%d) is %06x, golden %06x; this run's is %s", shot.c_str(), x, y,
                        got->at(x, y), want->at(x, y), gotPath.c_str());
          return buf;
        }
    return "";
  }

  testing::ScopedEnv font_{"ZORV_FONT_FILE", testing::kIpaGothic};
  std::string name_;
  fs::path dir_;
  testing::ProgramRun run_;
};

// A page of Japanese with shadow and bold; colours; a link; the page wait's cursor at two moments;
// a window picture with plain text; the window hidden and shown again with its text; the text kept
// through a whole-screen effect and its recomposition; `texton` after a partial line.
TEST_F(WindowPictures, TheWindowThroughItsStates) {
  ASSERT_EQ(run("window"), 0) << run_.err << run_.transcript;
  for (const char* shot : {"page", "colour", "link", "cursor-a", "cursor-b", "image", "hidden", "shown", "effect",
                           "recomposed", "texton"})
    EXPECT_EQ(compareShot(shot), "");
}

// The lookback over three completed pages: the newest with only the up button, the button lit under
// the pointer, a middle page with both, the oldest with only the down button; a right click brings
// back the page being read exactly, and each page turned plays the page sound.
TEST_F(WindowPictures, TheLookbackScreen) {
  ASSERT_EQ(run("lookback"), 0) << run_.err << run_.transcript;
  for (const char* shot : {"reading", "newest", "hover-up", "middle", "oldest"}) EXPECT_EQ(compareShot(shot), "");
  EXPECT_EQ(compareShot("restored", "reading"), "");
  size_t turns = 0;
  const std::string played = "\tplay\tturn.wav";
  for (size_t at = run_.transcript.find(played); at != std::string::npos; at = run_.transcript.find(played, at + 1))
    ++turns;
  EXPECT_EQ(turns, 2u) << run_.transcript;
}

}  // namespace
}  // namespace zorv::engine
