// The built engine run as a user or an acceptance test runs it: headless, with a transcript.
#include <gtest/gtest.h>

#include "test_support.h"
#include "tests/support/program_run.h"

namespace zorv::platform {
namespace {

using testing::shellQuoted;
using testing::runEngine;

TEST(ProgramRun, HeadlessEngineEndsWithExitZeroInItsTranscript) {
  testing::TempFolder dir;
  testing::ProgramRun r = runEngine(dir.path(), "--headless --idle-limit 100 " + shellQuoted(dir.path()));
  EXPECT_EQ(r.code, 0) << r.err;
  ASSERT_GE(r.transcript.size(), 7u);
  EXPECT_EQ(r.transcript.substr(r.transcript.size() - 7), "exit\t0\n") << r.transcript;
}

// A later --transcript wins over the one the helper gives; a full disk must not pass for success.
TEST(ProgramRun, ATranscriptThatCannotBeWrittenFailsTheRun) {
  testing::TempFolder dir;
  testing::ProgramRun r = runEngine(dir.path(), "--idle-limit 100 --transcript /dev/full " + shellQuoted(dir.path()));
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "cannot write the transcript /dev/full: No space left on device\n");
}

TEST(ProgramRun, ABadTapeStopsTheStartWithTheFileAndLine) {
  testing::TempFolder dir;
  dir.write("bad.tape", "sleep 10\nclick 700 5\n");
  testing::ProgramRun r = runEngine(dir.path(), "--tape " + shellQuoted(dir / "bad.tape"));
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "zorvel: " + (dir / "bad.tape") + ":2: click: x 700 is outside 0..639\n");
}

}  // namespace
}  // namespace zorv::platform
