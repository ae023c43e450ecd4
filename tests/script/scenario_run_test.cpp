// Whole games run by the built engine as a user runs them: headless, with a tape where the reader
// does something, the transcript compared with the one kept beside the game. Archive games are made
// from their source folder with the built zorvpack first.

#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

const std::string kScenarios = std::string(ZORV_SOURCE_DIR) + "/tests/script/scenarios/";

struct Scenario {
  const char* game;        // folder under scenarios/
  const char* packOption;  // nullptr: run the folder; else pack it into an archive with this option
  const char* expected;    // transcript under scenarios/
  const char* tape;        // under scenarios/, or nullptr
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.game << (s.packOption ? s.packOption : ""); }

class ScenarioRun : public ::testing::TestWithParam<Scenario> {};

TEST_P(ScenarioRun, TranscriptMatches) {
  const Scenario& s = GetParam();
  TempFolder scratch;
  // The engine writes its settings into the game folder when it ends: it runs on a copy.
  std::string game = scratch.path() + "/game";
  if (!s.packOption) {
    ASSERT_EQ(runCommand("cp -R " + shellQuoted(kScenarios + s.game) + " " + shellQuoted(game)), 0);
  } else {
    std::string archive = std::string(s.packOption) == "--one-byte" ? "zorvmain.dat" : "zorv_sec.dat";
    ASSERT_EQ(runCommand("mkdir " + shellQuoted(game) + " && " + shellQuoted(ZORV_BINARY_DIR "/tools/zorvpack/zorvpack") +
                         " pack " + s.packOption + " " + shellQuoted(kScenarios + s.game) + " " + shellQuoted(game + "/" + archive)),
              0);
  }
  // Long enough for the text of every page to be drawn at its own speed after the tape ends.
  std::string arguments = "--headless --idle-limit 10000 ";
  if (s.tape) arguments += "--tape " + shellQuoted(kScenarios + s.tape) + " ";
  ProgramRun run = runEngine(scratch.path(), arguments + shellQuoted(game));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.transcript, readText(kScenarios + s.expected));
}

INSTANTIATE_TEST_SUITE_P(Games, ScenarioRun,
                         ::testing::Values(Scenario{"unknown-command", nullptr, "unknown-command.transcript", nullptr},
                                           Scenario{"computing", nullptr, "computing.transcript", nullptr},
                                           Scenario{"define-error", nullptr, "define-error.transcript", nullptr},
                                           Scenario{"close-confirm", nullptr, "close-confirm.transcript", "close-confirm.tape"},
                                           Scenario{"archive-source", "--five-byte", "archive.transcript", nullptr},
                                           Scenario{"archive-source", "--one-byte", "archive.transcript", nullptr}),
                         [](const auto& test) {
                           std::string name = std::string(test.param.game) + (test.param.packOption ? test.param.packOption : "");
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace zorv::testing
