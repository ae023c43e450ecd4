// The built engine run as a user or an acceptance test runs it: headless, with a transcript.
#include <sys/wait.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "common/byte_io.h"
#include "test_support.h"

namespace zorv::platform {
namespace {

struct RunResult {
  int code = -1;
  std::string transcript;
  std::string err;
};

RunResult runEngine(const std::string& args, const test::ScratchFolder& dir) {
  std::string command = "'" + std::string(ZORV_BINARY_DIR) + "/engine/zorvel' " + args + " 2>'" + (dir / "stderr") + "'";
  int status = std::system(command.c_str());
  RunResult r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (auto t = readFile(dir / "transcript.txt")) r.transcript.assign(t->begin(), t->end());
  if (auto e = readFile(dir / "stderr")) r.err.assign(e->begin(), e->end());
  return r;
}

TEST(ProgramRun, HeadlessEngineEndsWithExitZeroInItsTranscript) {
  test::ScratchFolder dir;
  RunResult r = runEngine("--headless --idle-limit 100 --transcript '" + (dir / "transcript.txt") + "' '" +
                              dir.path() + "'",
                          dir);
  EXPECT_EQ(r.code, 0) << r.err;
  ASSERT_GE(r.transcript.size(), 7u);
  EXPECT_EQ(r.transcript.substr(r.transcript.size() - 7), "exit\t0\n") << r.transcript;
}

TEST(ProgramRun, ABadTapeStopsTheStartWithTheFileAndLine) {
  test::ScratchFolder dir;
  std::string tape = "sleep 10\nclick 700 5\n";
  writeFile(dir / "bad.tape", std::vector<uint8_t>(tape.begin(), tape.end()));
  RunResult r = runEngine("--tape '" + (dir / "bad.tape") + "' --transcript '" + (dir / "transcript.txt") + "'", dir);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "zorvel: " + (dir / "bad.tape") + ":2: click: x 700 is outside 0..639\n");
}

}  // namespace
}  // namespace zorv::platform
