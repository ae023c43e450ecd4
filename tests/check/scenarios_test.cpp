// The built zorvel-check on every game folder that the tests run, each made as its own test makes it
// (with the pictures and sounds it shows), against the engine's own run of that folder with the tape
// its test plays: no error where the run ends without an error box; where it ends with one, that
// box's message at the file and line the box names, and no other error.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/graphics/scenario_games.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"
#include "tests/text/scenario_games.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = ZORV_SOURCE_DIR;
const std::string kTool = ZORV_BINARY_DIR "/tools/zorvel-check/zorvel-check";
const std::string kPacker = ZORV_BINARY_DIR "/tools/zorvpack/zorvpack";

struct Game {
  std::string name;
  std::function<bool(const fs::path& game)> make;  // fills the game folder
  fs::path tape;                                   // the tape its test plays; empty: none
  int idleLimitMs = 10000;                         // as long as its test lets the run go on
  // The archive the scenario is packed in: the checker names it where the engine's box says "0.txt".
  std::string archive;
};

void PrintTo(const Game& g, std::ostream* os) { *os << g.name; }

bool copyOf(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive, ec);
  return !ec;
}

std::vector<Game> games() {
  std::vector<Game> all;
  all.push_back({"sample", [](const fs::path& g) { return copyOf(ZORV_BINARY_DIR "/games/sample/game", g); },
                 kSource / "games/sample/reader.tape", 600000, ""});
  const fs::path script = kSource / "tests/script/scenarios";
  for (const char* name : {"computing", "close-confirm", "define-error", "unknown-command"}) {
    const fs::path tape = script / (std::string(name) + ".tape");
    all.push_back({std::string("script_") + name, [=](const fs::path& g) { return copyOf(script / name, g); },
                   fs::exists(tape) ? tape : fs::path(), 10000, ""});
  }
  for (const auto& packed : {std::pair{"--five-byte", "zorv_sec.dat"}, std::pair{"--one-byte", "zorvmain.dat"}}) {
    // Plain names, not a structured binding: clang 14 (the fuzz build's compiler) cannot capture one.
    const char* option = packed.first;
    const char* archive = packed.second;
    all.push_back({std::string("script_archive") + option,
                   [=](const fs::path& g) {
                     fs::create_directories(g);
                     return runCommand(shellQuoted(kPacker) + " pack " + option + " " +
                                       shellQuoted((script / "archive-source").string()) + " " +
                                       shellQuoted((g / archive).string())) == 0;
                   },
                   fs::path(), 10000, archive});
  }
  for (const char* name : kGraphicsScenarios) {
    all.push_back({std::string("graphics_") + name, [=](const fs::path& g) { return makeGraphicsScenarioGame(name, g); },
                   kSource / "tests/graphics/scenarios" / name / (std::string(name) + ".tape"), 1000, ""});
  }
  for (const char* name : kTextScenarios) {
    all.push_back({std::string("text_") + name, [=](const fs::path& g) { return makeTextScenarioGame(name, g); },
                   kSource / "tests/text/scenarios" / name / (std::string(name) + ".tape"), 1000, ""});
  }
  return all;
}

// The error box a run ended with, read from its transcript: a box whose text is the message, a blank
// line and the place ("N.txt line:L"); boxes the game opens itself (`mesbox`) name no place.
struct ErrorBox {
  std::string message, file;
  int line = 0;
};
std::optional<ErrorBox> errorBoxOf(const std::string& transcript) {
  static const std::regex kBox(R"(^msgbox\t[^\t]*\t(.*?)\\n\\n(\d+\.txt) line:(\d+)\\n)");
  std::optional<ErrorBox> last;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, kBox)) last = ErrorBox{m[1], m[2], std::stoi(m[3])};
  }
  return last;
}

// The checker's errors as "FILE:LINE: MESSAGE", and its exit code.
struct Checked {
  int code = -1;
  std::vector<std::string> errors;
  std::string out;
};
Checked check(const fs::path& game, const fs::path& scratch) {
  const std::string out = (scratch / "check.txt").string();
  Checked c;
  c.code = runCommand(shellQuoted(kTool) + " " + shellQuoted(game.string()) + " > " + shellQuoted(out) + " 2>&1");
  c.out = readText(out);
  static const std::regex kError(R"(^([^:]+:\d+): error: (.*)$)");
  std::istringstream lines(c.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, kError)) c.errors.push_back(m[1].str() + ": " + m[2].str());
  }
  return c;
}

class EveryTestGame : public ::testing::TestWithParam<Game> {};

TEST_P(EveryTestGame, CheckerAgreesWithTheEnginesRun) {
  const Game& g = GetParam();
  TempFolder scratch("check-game");
  const fs::path game = fs::path(scratch.path()) / "game";
  ASSERT_TRUE(g.make(game)) << "could not make the game folder " << game;

  // Checked before the run: the engine writes its settings into the folder when it ends.
  const Checked checked = check(game, scratch.path());

  std::string arguments = "--headless --idle-limit " + std::to_string(g.idleLimitMs) + " --shots " +
                          shellQuoted(scratch / "shots") + " ";
  if (!g.tape.empty()) arguments += "--tape " + shellQuoted(g.tape.string()) + " ";
  const ProgramRun run = runEngine(scratch.path(), arguments + shellQuoted(game.string()));
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_NE(run.transcript.find("\nexit\t0\n"), std::string::npos) << run.transcript;

  const std::optional<ErrorBox> box = errorBoxOf(run.transcript);
  if (!box) {
    EXPECT_EQ(checked.code, 0) << checked.out;
    EXPECT_TRUE(checked.errors.empty()) << checked.out;
    return;
  }
  // The checker may say more after the engine's message (the row an overflow breaks on, say).
  const std::string file = g.archive.empty() ? box->file : g.archive;
  const std::string want = file + ":" + std::to_string(box->line) + ": " + box->message;
  EXPECT_EQ(checked.code, 1) << checked.out;
  ASSERT_EQ(checked.errors.size(), 1u) << "wanted only " << want << ", found:\n" << checked.out;
  EXPECT_TRUE(checked.errors[0].starts_with(want)) << "wanted " << want << ", found:\n" << checked.out;
}

INSTANTIATE_TEST_SUITE_P(Folders, EveryTestGame, ::testing::ValuesIn(games()), [](const auto& test) {
  std::string name = test.param.name;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
});

}  // namespace
}  // namespace zorv::testing
