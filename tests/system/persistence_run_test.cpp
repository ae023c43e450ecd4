// The global variables across runs of the built engine on one game folder: read at every start,
// written at exit only after `globalon`.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

class GlobalsAcrossRuns : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir_ / "game"); }
  // Runs `script` (Shift-JIS) as the game's 0.txt; the transcript.
  std::string run(const std::string& script) {
    dir_.write("game/0.txt", script);
    ProgramRun r = runEngine(dir_.path(), "--headless --idle-limit 1000 " + shellQuoted(dir_ / "game"));
    EXPECT_EQ(r.code, 0) << r.err;
    return r.transcript;
  }
  std::string globals() { return readText(dir_ / "game/gloval.sav"); }

  TempFolder dir_;
};

// "値" then %200 and $201: the line shows the values a run started with.
const std::string kShow = "\x92\x6c%200$201\n";

TEST_F(GlobalsAcrossRuns, KeptOnlyByRunsWithGlobalon) {
  run("*define\nglobalon\ngame\n*start\nmov %200,5\nmov $201,\"abc\"\nmov %4095,-1\nmov %0,3\nend\n");
  const std::string first = globals();
  ASSERT_EQ(first.size(), 3896u * 5 + 3);
  EXPECT_EQ(first.substr(0, 5), std::string("\x05\x00\x00\x00\0", 5));
  EXPECT_EQ(first.substr(5, 8), std::string("\x00\x00\x00\x00" "abc\0", 8));
  EXPECT_EQ(first.substr(first.size() - 5), std::string("\xff\xff\xff\xff\0", 5));

  // Without `globalon` the values are read, but the run's changes are not written.
  std::string shown = run("*define\ngame\n*start\n" + kShow + "mov %200,9\nmov $201,\"\"\nend\n");
  EXPECT_NE(shown.find("text\t値５abc\n"), std::string::npos) << shown;
  EXPECT_EQ(globals(), first);

  shown = run("*define\nglobalon\ngame\n*start\n" + kShow + "mov %200,8\nend\n");
  EXPECT_NE(shown.find("text\t値５abc\n"), std::string::npos) << shown;
  EXPECT_EQ(globals().substr(0, 4), std::string("\x08\x00\x00\x00", 4));
}

TEST_F(GlobalsAcrossRuns, AGarbageFileStartsTheGameAnyway) {
  dir_.write("game/gloval.sav", std::string("\x07\x00\x00\x00xyz", 7));  // %200 = 7, then $200 cut short
  std::string shown = run("*define\ngame\n*start\n\x92\x6c%200$200%201\nend\n");
  EXPECT_NE(shown.find("text\t値７xyz０\n"), std::string::npos) << shown;
}

}  // namespace
}  // namespace zorv::testing
