// The demo game run by this build's player on the headless backend with a tape, against golden
// screenshots and the expected transcript.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/player/gfx_harness.h"

namespace zorv::player {
namespace {

TEST(DemoGame, TapeMatchesGoldenScreenshots) {
  namespace fs = std::filesystem;
  const std::string program = std::string(ZORV_BINARY_DIR) + "/player/player" + std::to_string(kFrameWidth);
  const std::string game = std::string(ZORV_BINARY_DIR) + "/games/player-demo";
  const std::string tape = std::string(ZORV_SOURCE_DIR) + "/tests/player/demo.tape";
  fs::path out = fs::temp_directory_path() / ("zorv-demo-" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  std::string command = program + " --tape " + tape + " --shots " + (out / "shots").string() + " --transcript " +
                        (out / "run.transcript").string() + " --idle-limit 3000 " + game + " 2> " +
                        (out / "stderr").string();
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  std::ifstream t(out / "run.transcript");
  std::stringstream transcript;
  transcript << t.rdbuf();
  EXPECT_EQ(transcript.str(), "title\tplay\nshot\ttitle\nshot\tgame\nshot\tmoved\nshot\tclip\ntape-end\nexit\t0\n");
  for (const char* name : {"title", "game", "moved", "clip"}) {
    std::string why;
    auto shot = platform::readPng((out / "shots" / (std::string(name) + ".png")).string(), &why);
    ASSERT_TRUE(shot) << why;
    std::string golden = "demo" + std::to_string(kFrameWidth) + "-" + name;
    auto expected = platform::readPng(testing::kGfxGoldenDir + golden + ".png", &why);
    bool same = expected && expected->pixels == shot->pixels;
    if (!same) {
      fs::copy_file(out / "shots" / (std::string(name) + ".png"),
                    std::string(ZORV_BINARY_DIR) + "/tests/player/" + golden + ".actual.png",
                    fs::copy_options::overwrite_existing);
      ADD_FAILURE() << golden << " differs (or is missing); see " << ZORV_BINARY_DIR << "/tests/player/" << golden
                    << ".actual.png";
    }
  }
  fs::remove_all(out);
}

}  // namespace
}  // namespace zorv::player
