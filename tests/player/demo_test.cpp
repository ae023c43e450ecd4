// The demo game run by this build's player on the headless backend with a tape, against golden
// screenshots and the expected transcript.
#include <filesystem>

#include "tests/player/gfx_harness.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::player {
namespace {

// Runs the player as a separate process through one shell command, then checks the exit code, the
// transcript and the four screenshots in that order.
TEST(DemoGame, TapeMatchesGoldenScreenshots) {
  namespace fs = std::filesystem;
  // The frame width is part of both the program's name and the golden names, so each build is
  // compared only with pictures of its own size.
  const std::string program = std::string(ZORV_BINARY_DIR) + "/player/player" + std::to_string(kFrameWidth);
  const std::string game = std::string(ZORV_BINARY_DIR) + "/games/player-demo";
  const std::string tape = std::string(ZORV_SOURCE_DIR) + "/tests/player/demo.tape";
  zorv::testing::TempFolder out("demo");
  std::string command = program + " --tape " + tape + " --shots " + (out / "shots") + " --transcript " +
                        (out / "run.transcript") + " --idle-limit 3000 " + game + " 2> " + (out / "stderr");
  // Stops here on failure, because the transcript and screenshots read below may not exist; the
  // player's stderr goes into the message.
  ASSERT_EQ(zorv::testing::runCommand(command), 0) << command << "\n" << zorv::testing::readText(out / "stderr");
  EXPECT_EQ(zorv::testing::readText(out / "run.transcript"),
            "title\tplay\nshot\ttitle\nshot\tgame\nshot\tmoved\nshot\tclip\ntape-end\nexit\t0\n");
  for (const char* name : {"title", "game", "moved", "clip"}) {
    std::string why;
    auto shot = platform::readPng(out / "shots/" + name + ".png", &why);
    ASSERT_TRUE(shot) << why;
    std::string golden = "demo" + std::to_string(kFrameWidth) + "-" + name;
    auto expected = platform::readPng(testing::kGfxGoldenDir + golden + ".png", &why);
    // A golden that can't be read counts as a difference, so a new screenshot also leaves a
    // picture to look at.
    bool same = expected && expected->pixels == shot->pixels;
    if (!same) {
      // Without overwrite_existing the copy would throw when an earlier failing run left its
      // picture there.
      fs::copy_file(out / "shots/" + name + ".png",
                    std::string(ZORV_BINARY_DIR) + "/tests/player/" + golden + ".actual.png",
                    fs::copy_options::overwrite_existing);
      ADD_FAILURE() << golden << " differs (or is missing); see " << ZORV_BINARY_DIR << "/tests/player/" << golden
                    << ".actual.png";
    }
  }
}

}  // namespace
}  // namespace zorv::player
