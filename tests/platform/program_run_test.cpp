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

TEST(ProgramRun, AFolderWithoutAScenarioSaysSoAndNamesTheFilesLookedFor) {
  testing::TempFolder dir;
  dir.write("readme.txt", "no scenario here\n");
  testing::ProgramRun r = runEngine(dir.path(), "--headless --idle-limit 100 " + shellQuoted(dir.path()));
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string message = "シナリオがありません。フォルダ " + dir.path() +
                              " には、0.txtから99.txtまでのファイルも、zorv_sec.datもzorvmain.datもありません。";
  const std::string title = "エラー";
  EXPECT_NE(r.transcript.find("msgbox\t" + title + "\t" + message + "\nanswer\tok\n"), std::string::npos)
      << r.transcript;
  // The box's one line on stderr: the message without any file and line of a scenario.
  EXPECT_NE(r.err.find("zorvel: " + title + ": " + message + "\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.transcript.find("line:"), std::string::npos);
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
