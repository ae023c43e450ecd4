// The built engine drawing text, headless with a pinned font: screenshots at the tape's moments
// against golden pictures kept in git. The games' pictures are made with them (patterns, not data).
//
// A screenshot that differs from its golden picture (or has none yet) is named in the failure; the
// run's folder stays in the build tree, so that the new picture can be looked at and, once right,
// copied over the golden one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/png_file.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"
#include "tests/support/script_harness.h"
#include "tests/text/scenario_games.h"

namespace zorv::engine {
namespace {

namespace fs = std::filesystem;

const fs::path kScenarios = fs::path(ZORV_SOURCE_DIR) / "tests/text/scenarios";

class WindowPictures : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::requireIpaFonts()); }

  int run(const std::string& name) {
    name_ = name;
    dir_ = fs::path(ZORV_BINARY_DIR) / "text_scenarios" / name;
    fs::remove_all(dir_);
    EXPECT_TRUE(testing::makeTextScenarioGame(name, dir_ / "game"));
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
