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
#include "tests/support/golden_picture.h"
#include "tests/support/scratch.h"
#include "tools/vmasm/assembler.h"

namespace zorv::player::testing {

// Compares 640x480 pixels with tests/player/golden/NAME.png (whose pixels have no top byte, so a top
// byte left in the picture is a difference).
inline void expectGolden(const uint32_t* pixels, const std::string& name) {
  EXPECT_EQ(zorv::testing::compareGolden(zorv::testing::PictureView{pixels, platform::kClientWidth, platform::kClientHeight},
                                         "tests/player/golden/" + name + ".png"),
            "");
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
