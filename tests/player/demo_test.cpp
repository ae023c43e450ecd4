// The demo game run by this build's player on the headless backend with a tape, against golden
// screenshots and the expected transcript.
#include "tests/player/gfx_harness.h"
#include "tests/support/golden_picture.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::player {
namespace {

// The frame width is part of both the program's name and the golden pictures' names, so each width
// is compared with its own set. Program and game come from the build folder, the tape and golden
// pictures from the source tree.
TEST(DemoGame, TapeMatchesGoldenScreenshots) {
  const std::string program = std::string(ZORV_BINARY_DIR) + "/player/player" + std::to_string(kFrameWidth);
  const std::string game = std::string(ZORV_BINARY_DIR) + "/games/player-demo";
  const std::string tape = std::string(ZORV_SOURCE_DIR) + "/tests/player/demo.tape";
  zorv::testing::TempFolder out("demo");
  std::string command = program + " --tape " + tape + " --shots " + (out / "shots") + " --transcript " +
                        (out / "run.transcript") + " --idle-limit 3000 " + game + " 2> " + (out / "stderr");
  // A failed run ends the test here, with the command and the program's stderr in the message,
  // since its transcript and shots would prove nothing.
  ASSERT_EQ(zorv::testing::runCommand(command), 0) << command << "\n" << zorv::testing::readText(out / "stderr");
  EXPECT_EQ(zorv::testing::readText(out / "run.transcript"),
            "title\tplay\nshot\ttitle\nshot\tgame\nshot\tmoved\nshot\tclip\ntape-end\nexit\t0\n");
  // These are the names in the transcript's shot lines; a shot added to the tape belongs in both.
  for (const char* name : {"title", "game", "moved", "clip"})
    EXPECT_EQ(zorv::testing::compareGoldenFile(out / "shots/" + name + ".png", "tests/player/golden/demo" +
                                                                                   std::to_string(kFrameWidth) + "-" +
                                                                                   name + ".png"),
              "");
}

}  // namespace
}  // namespace zorv::player
