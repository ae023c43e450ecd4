// Route coverage: the engine's coverage file and zorvel-check's merge of several runs.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/script/coverage_file.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

const std::string kTool = ZORV_BINARY_DIR "/tools/zorvel-check/zorvel-check";

void writeTo(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string toolOutput(const std::string& scratch, const std::string& arguments, int* code) {
  const std::string out = scratch + "/out.txt";
  *code = runCommand(shellQuoted(kTool) + " " + arguments + " > " + shellQuoted(out) + " 2>&1");
  return readText(out);
}

// The game folder `scratch`/game holding `scenario` (UTF-8, written as Shift-JIS), and beside it the
// tapes of its routes (ROUTE.tape).
std::string writeGame(const std::string& scratch, std::string_view scenario,
                      std::initializer_list<std::pair<std::string, std::string>> tapes) {
  const std::string game = scratch + "/game";
  std::filesystem::create_directory(game);
  writeTo(game + "/0.txt", sjis(scenario));
  for (const auto& [route, tape] : tapes) writeTo(scratch + "/" + route + ".tape", tape);
  return game;
}

// A run of the engine on `game` with the tape `route`.tape, which writes its coverage to `route`.cov.
ProgramRun runRoute(const std::string& scratch, const std::string& game, const std::string& route) {
  return runEngine(scratch, "--idle-limit 500 --tape " + shellQuoted(scratch + "/" + route + ".tape") + " --coverage " +
                                shellQuoted(scratch + "/" + route + ".cov") + " " + shellQuoted(game));
}

// Two runs through the two routes of a choice: each alone leaves the other route, merged only the
// label that nothing reaches. *start holds no statement of its own: it runs on into *menu, and ran.
TEST(Coverage, RunsThroughEachRouteMergeToWhatNoRunReached) {
  TempFolder scratch("coverage");
  const std::string s = scratch.path();
  const std::string game = writeGame(s, "*define\ngame\n*start\n; 表題\n*menu\nselect \"一つ\",*one,\"二つ\",*two\n*one\nあ\n"
                                        "end\n*two\nい\nend\n*never\nend\n",
                                     {{"first", "key down down\nchar enter\n"}, {"last", "key up down\nchar enter\n"}});
  for (const char* route : {"first", "last"}) {
    ProgramRun run = runRoute(s, game, route);
    ASSERT_EQ(run.code, 0) << run.err;
  }
  int code = -1;
  EXPECT_EQ(toolOutput(s, "--coverage " + shellQuoted(s + "/first.cov"), &code),
            "0.txt:6: choice \"二つ\" (*two) never taken\n"
            "0.txt:10: label *two never ran\n"
            "0.txt:13: label *never never ran\n"
            "zorvel-check: 4 of 7 statement lines ran (57.1%), 2 labels never ran, 1 choice item never taken, 0 text "
            "links never taken\n");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(toolOutput(s, "--coverage " + shellQuoted(s + "/first.cov") + " " + shellQuoted(s + "/last.cov"), &code),
            "0.txt:13: label *never never ran\n"
            "zorvel-check: 6 of 7 statement lines ran (85.7%), 1 label never ran, 0 choice items never taken, 0 text "
            "links never taken\n");
  EXPECT_EQ(code, 0);

  // A run that ends in an error box still writes what ran up to the error.
  writeTo(game + "/0.txt", sjis("*define\ngame\n*start\nwait 1\nwiat 1\n"));
  ProgramRun run = runEngine(s, "--idle-limit 500 --coverage " + shellQuoted(s + "/error.cov") + " " + shellQuoted(game));
  EXPECT_EQ(readText(s + "/error.cov"), "zorvel-coverage\t" + game + "\n0\t2\n0\t4\n0\t5\n");

  // Files of two games, a file that is none, and no file at all.
  writeTo(s + "/other.cov", "zorvel-coverage\t/elsewhere\n0\t4\n");
  toolOutput(s, "--coverage " + shellQuoted(s + "/first.cov") + " " + shellQuoted(s + "/other.cov"), &code);
  EXPECT_EQ(code, 2);
  toolOutput(s, "--coverage " + shellQuoted(game + "/0.txt"), &code);
  EXPECT_EQ(code, 2);
  toolOutput(s, "--coverage", &code);
  EXPECT_EQ(code, 2);
}

// A text link is taken when a run's `tbtnwait` returned it; the links of a line are told apart by
// their numbers. The run clicks the first link of line 4: the second is listed, the first is not.
TEST(Coverage, ListsTheTextLinksNoRunTook) {
  TempFolder scratch("coverage-links");
  const std::string s = scratch.path();
  const std::string game = writeGame(s, "*define\ngame\n*start\n<1一つ目>　<2二つ目>\ntbtnwait %0\nif %0 == 1 goto *one\n"
                                        "い\\\nend\n*one\nあ\\\nend\n",
                                     {{"first", "sleep 2000\nclick 40 30\n"}});
  ProgramRun run = runRoute(s, game, "first");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(readText(s + "/first.cov").find("\nlink\t0\t4\t1\n"), std::string::npos) << readText(s + "/first.cov");
  int code = -1;
  EXPECT_EQ(toolOutput(s, "--coverage " + shellQuoted(s + "/first.cov"), &code),
            "0.txt:4: link <2 \"二つ目\" never taken\n"
            "zorvel-check: 5 of 8 statement lines ran (62.5%), 0 labels never ran, 0 choice items never taken, 1 text "
            "link never taken\n");
  EXPECT_EQ(code, 0);
}

TEST(Coverage, TheFileReadsBackAndRefusesWhatIsNoCoverage) {
  engine::Coverage c{"/games/a b", {{0, 1}, {0, 17}, {3, 2}}, {{0, 17, 1}, {0, 17, 2}, {3, 9, 0}}};
  std::optional<engine::Coverage> back = engine::parseCoverage(engine::formatCoverage(c), nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->gameDir, c.gameDir);
  EXPECT_EQ(back->lines, c.lines);
  EXPECT_EQ(back->links, c.links);
  for (const char* bad : {"", "zorvel-coverage", "coverage\t/g\n", "zorvel-coverage\t/g\n0 4\n",
                          "zorvel-coverage\t/g\n100\t4\n", "zorvel-coverage\t/g\n0\t0\n", "zorvel-coverage\t/g\n0\t4x\n",
                          "zorvel-coverage\t/g\n-1\t4\n", "zorvel-coverage\t/g\n0\t99999999999\n",
                          "zorvel-coverage\t/g\nlink\t0\t4\n", "zorvel-coverage\t/g\nlink\t0\t4\t-1\n",
                          "zorvel-coverage\t/g\nlink\t0\t4\t1\t2\n", "zorvel-coverage\t/g\nlink 0\t4\t1\n"}) {
    std::string why;
    EXPECT_FALSE(engine::parseCoverage(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

// Each flagged position is named by the file and line that the error box names for it.
TEST(Coverage, LinesAreNumberedAsTheErrorBoxNumbersThem) {
  engine::ScriptText text;
  text.assign("a\nb\n\nc\nd\ne\n\nf\n");  // files 0 ("a\nb"), 1 ("" and "c"), 3 ("d\ne", "", "f")
  text.fileEnds.fill(engine::kAbsentFile);
  text.fileEnds[0] = 3;
  text.fileEnds[1] = 6;
  text.fileEnds[3] = static_cast<int32_t>(text.bytes.size()) - 1;
  for (int32_t at = 0; at <= text.size(); ++at) {
    std::vector<bool> run(static_cast<size_t>(text.size()) + 1, false);
    run[static_cast<size_t>(at)] = true;
    const engine::Coverage c = engine::coverageOf(text, run, "/g");
    const engine::Location where = engine::locate(text, at);
    ASSERT_EQ(c.lines.size(), 1u);
    EXPECT_EQ(*c.lines.begin(), std::make_pair(where.file, where.line)) << "at " << at;
  }
}

}  // namespace
}  // namespace zorv::testing
