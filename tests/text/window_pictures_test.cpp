// The built engine drawing text, headless with a pinned font: screenshots at the tape's moments
// against golden pictures kept in git. The games' pictures are made with them (patterns, not data).
//
// The run's folder stays in the build tree, so that what a failed run did can be looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/golden_picture.h"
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

  // `options`: more of the command line ("--scale 2 ").
  int run(const std::string& name, const std::string& options = "") {
    name_ = name;
    dir_ = fs::path(ZORV_BINARY_DIR) / "text_scenarios" / (name + (options.empty() ? "" : "-scaled"));
    fs::remove_all(dir_);
    EXPECT_TRUE(testing::makeTextScenarioGame(name, dir_ / "game"));
    run_ = testing::runEngine(dir_.string(), options + "--tape " + testing::shellQuoted((kScenarios / name / (name + ".tape")).string()) +
                                                 " --shots " + testing::shellQuoted((dir_ / "shots").string()) +
                                                 " --idle-limit 1000 " + testing::shellQuoted((dir_ / "game").string()));
    return run_.code;
  }

  // The screenshot against the golden picture of the same name, or of another (a state that must
  // look exactly as an earlier one did).
  std::string compareShot(const std::string& shot, const std::string& golden = "") const {
    return testing::compareGoldenFile((dir_ / "shots" / (shot + ".png")).string(),
                                      "tests/text/scenarios/" + name_ + "/golden/" + (golden.empty() ? shot : golden) +
                                          ".png");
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

// The lookback at twice the size, its text from the font: the newest page with its button.
TEST_F(WindowPictures, TheLookbackScreenAtTwice) {
  ASSERT_EQ(run("lookback", "--scale 2 "), 0) << run_.err << run_.transcript;
  EXPECT_EQ(compareShot("newest", "newest-2x"), "");
}

}  // namespace
}  // namespace zorv::engine
