// Runs the player in-process on the headless platform, in a scratch game folder, and compares
// pictures with golden PNGs kept beside the tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/byte_io.h"
#include "common/sjis.h"
#include "player/host/player_host.h"
#include "platform/headless/headless_platform.h"
#include "platform/png_file.h"
#include "tests/support/scratch.h"
#include "tools/vmasm/assembler.h"

namespace zorv::player::testing {

inline const std::string kGoldenDir = std::string(ZORV_SOURCE_DIR) + "/tests/player/golden/";

// Compares 640x480 pixels with golden/NAME.png (whose pixels have no top byte, so a top byte left
// in the picture is a difference). On a difference (or a missing golden) the picture
// is written to the build folder as NAME.actual.png, to look at and, once right, to copy in.
inline void expectGolden(const uint32_t* pixels, const std::string& name) {
  std::string why;
  auto golden = platform::readPng(kGoldenDir + name + ".png", &why);
  bool same = golden && golden->width == platform::kClientWidth && golden->height == platform::kClientHeight;
  size_t firstDiff = 0;
  for (size_t i = 0; same && i < golden->pixels.size(); ++i)
    if (golden->pixels[i] != pixels[i]) {
      same = false;
      firstDiff = i;
    }
  if (same) return;
  std::string actual = std::string(ZORV_BINARY_DIR) + "/tests/player/" + name + ".actual.png";
  platform::writePng(actual, pixels, platform::kClientWidth, platform::kClientHeight);
  ADD_FAILURE() << name << ": " << (golden ? "differs from the golden picture at pixel (" +
                                                 std::to_string(firstDiff % platform::kClientWidth) + ", " +
                                                 std::to_string(firstDiff / platform::kClientWidth) + ")"
                                           : "no golden picture (" + why + ")")
                << "; see " << actual;
}

class PlayerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty CG index: a game folder without one gets a sequence error at start-up.
    ASSERT_TRUE(writeFile("usergxx.bin", std::vector<uint8_t>{}));
  }
  void TearDown() override {
    host.reset();
    platform.reset();
  }

  void program(const std::string& name, const std::string& source) {
    auto a = vmasm::assemble(source);
    ASSERT_TRUE(a.ok()) << vmasm::formatErrors(a, name);
    ASSERT_TRUE(writeFile(name, a.bytes));
  }

  // Runs the player with this tape until it quits; the exit code.
  int run(const std::string& tape, uint32_t idleLimitMs = 200) {
    platform::HeadlessSetup setup;
    setup.tapeText = tape;
    setup.transcriptInMemory = true;
    setup.shotsDir = dir_ / "shots";
    setup.idleLimitMs = idleLimitMs;
    setup.watch = watch;
    std::string why;
    platform = platform::createHeadlessPlatform(setup, &why);
    EXPECT_TRUE(platform) << why;
    if (!platform) return -1;
    host = std::make_unique<PlayerHost>(*platform);
    return host->run();
  }

  std::string transcript() const { return platform->transcript().captured(); }
  float reg(int i) { return host->machine().regs[i]; }
  std::optional<platform::PngPicture> shot(const std::string& name) {
    return platform::readPng(dir_ / "shots/" + name + ".png");
  }

  std::unique_ptr<platform::Platform> platform;
  std::unique_ptr<PlayerHost> host;
  platform::HeadlessWatch watch;  // what run() gives the platform to watch with

 private:
  // The game folder, current while the test runs.
  zorv::testing::TempFolder dir_{"player"};
  zorv::testing::ScopedCurrentFolder current_{dir_.path()};
};

// A boot program that counts the ticks it runs in g200.
inline const char* kCountingProgram = R"(
    Calc.add 1, g202          ; boots
loop:
    Calc.add 1, g200
    Calc.add g27, g201        ; Q presses the game sees
    Calc g4, g300             ; Up, Left and the direction held in the last tick
    Calc g6, g301
    Calc g8, g302
    Sleep 1
    Jump loop
)";

}  // namespace zorv::player::testing
