// The built engine on game folders, headless: screenshots at chosen virtual times against golden
// pictures kept in git. The games' pictures are made with them (they are patterns, not data).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/graphics/scenario_games.h"
#include "tests/support/golden_picture.h"
#include "tests/support/program_run.h"

namespace zorv::engine {
namespace {

namespace fs = std::filesystem;

const fs::path kScenarios = fs::path(ZORV_SOURCE_DIR) / "tests/graphics/scenarios";

class Scenario : public ::testing::Test {
 protected:
  // Copies the scenario's text into a fresh game folder beside its pictures, runs the engine with
  // the scenario's tape, and returns the exit code. The folder stays in the build tree afterwards, so
  // that the screenshots of a failed run can be looked at.
  int run(const std::string& name) {
    name_ = name;
    dir_ = fs::path(ZORV_BINARY_DIR) / "graphics_scenarios" / name;
    fs::remove_all(dir_);
    EXPECT_TRUE(testing::makeGraphicsScenarioGame(name, dir_ / "game"));
    run_ = testing::runEngine(dir_.string(), "--tape " + testing::shellQuoted((kScenarios / name / (name + ".tape")).string()) +
                                                 " --shots " + testing::shellQuoted((dir_ / "shots").string()) +
                                                 " --idle-limit 1000 " + testing::shellQuoted((dir_ / "game").string()));
    return run_.code;
  }
  const std::string& transcript() const { return run_.transcript; }
  // The screenshot against its golden picture: "" when they are equal, else how they differ.
  std::string compareShot(const std::string& shot) const {
    return testing::compareGoldenFile((dir_ / "shots" / (shot + ".png")).string(),
                                      "tests/graphics/scenarios/" + name_ + "/golden/" + shot + ".png");
  }

  std::string name_;
  fs::path dir_;
  testing::ProgramRun run_;
};

TEST_F(Scenario, EffectsShowTheirFramesAtTheirTimes) {
  ASSERT_EQ(run("effects"), 0) << transcript();
  for (const char* shot : {"blinds", "softwipe", "crossfade", "maskwipe", "mosaicout", "mosaicin", "softmaskwipe", "final"}) {
    EXPECT_NE(transcript().find(std::string("shot\t") + shot + "\n"), std::string::npos) << shot;
    EXPECT_EQ(compareShot(shot), "");
  }
}

TEST_F(Scenario, LayersSpritesFiltersAndAnimation) {
  ASSERT_EQ(run("layers"), 0) << transcript();
  for (const char* shot : {"layers", "cell1", "cell2", "monocro", "nega"}) EXPECT_EQ(compareShot(shot), "");
}

}  // namespace
}  // namespace zorv::engine
