// `zorvel --warp`: the game runs from *start to a line unseen and unheard, each choice taking an item
// on the way there, and shows the page it arrives at with that way's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bench/script/big_scenario.h"
#include "engine/script/warp.h"
#include "tests/media/sound_fixtures.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/golden_picture.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

// The line behind the choice and the gosub is 19; *never (25) is reached by nothing. On the way: a
// sound effect, a looping sound, a cross-fade and two waits of three seconds, none of which may
// show, sound or take time.
constexpr const char* kGame =
    "*define\n"
    "game\n"
    "*start\n"
    "mov %1, 10\n"
    "wave \"se.wav\"\n"
    "waveloop \"rain.wav\"\n"
    "bg #224466,10,500\n"
    "wait 3000\n"
    "select \"左へ\", *left, \"右へ\", *right\n"
    "*left\n"
    "mov %0, 1\n"
    "あ\\\n"
    "end\n"
    "*right\n"
    "mov %0, 2\n"
    "gosub *name\n"
    "add %1, %0\n"
    "; the page\n"
    "「$0は%1」\\\n"
    "end\n"
    "*name\n"
    "mov $0, \"花子\"\n"
    "wait 3000\n"
    "return\n"
    "*never\n"
    "いいえ\\\n"
    "end\n";

struct WarpGame {
  TempFolder scratch{"warp"};
  std::string game = scratch / "game";
  WarpGame() {
    scratch.write("game/0.txt", sjis(kGame));
    const std::vector<uint8_t> sound = waveBytes({}, 4410, sine(440, 44100));
    scratch.write("game/se.wav", sound);
    scratch.write("game/rain.wav", sound);
    scratch.write("shot.tape", "sleep 1000\nshot warp\n");
  }
  ProgramRun warp(const std::string& target, const std::string& more = "") {
    return runEngine(scratch.path(), "--idle-limit 4000 " + more + "--warp " + shellQuoted(target) + " " + shellQuoted(game));
  }
};

// Every form of target arrives at its statement line with the way's variables on the page: the
// item "右へ" (the only one whose label leads there), the subroutine's name, the sum after it. The
// one-shot sound never starts; the looping one starts where the warp arrives.
TEST(Warp, ArrivesBehindAChoiceAndAGosubWithTheWaysState) {
  WarpGame g;
  const struct {
    std::string target, arrives;
  } cases[] = {
      {"0.txt:19", "0.txt:19"},
      {"0.txt:18", "0.txt:19"},  // a comment: the next statement line
      {g.game + "/0.txt:19", "0.txt:19"},
      {"*right", "0.txt:15"},
      {"*NAME", "0.txt:22"},  // inside the subroutine; its return then goes on to the page
  };
  for (const auto& c : cases) {
    ProgramRun run = g.warp(c.target);
    EXPECT_EQ(run.code, 0) << c.target << "\n" << run.err;
    // Nothing before the warp's line; the page's text is the next text, whatever waits come first.
    EXPECT_TRUE(run.transcript.starts_with("title\t\nwarp\t" + c.arrives + "\nsound\twave\tplay\train.wav\t1\n"))
        << c.target << "\n" << run.transcript;
    const std::string page = "\ntext\t「花子は１２」\\\n";
    EXPECT_EQ(run.transcript.find("\ntext\t"), run.transcript.find(page)) << c.target << "\n" << run.transcript;
    EXPECT_NE(run.transcript.find(page), std::string::npos) << c.target << "\n" << run.transcript;
    EXPECT_EQ(run.transcript.find("se.wav"), std::string::npos) << c.target;
  }
}

// The page as the way left it: the cross-fade's background, the text drawn from the window's top,
// a second after the start although the way waited six seconds.
TEST(Warp, ShowsThePageItArrivesAt) {
  ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
  ScopedEnv font{"ZORV_FONT_FILE", kIpaGothic};
  WarpGame g;
  ProgramRun run = g.warp("0.txt:19", "--tape " + shellQuoted(g.scratch / "shot.tape") + " --shots " +
                                          shellQuoted(g.scratch / "shots") + " ");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.transcript.find("\nshot\twarp\n"), std::string::npos) << run.transcript;
  EXPECT_EQ(compareGoldenFile(g.scratch / "shots/warp.png", "tests/warp/golden/warp.png"), "");
}

// A target no way reaches, or one that names nothing, ends the run before the game starts, saying
// why (the unreached line with the nearest label reached).
TEST(Warp, RefusesATargetItCannotReach) {
  WarpGame g;
  const struct {
    std::string target, says;
  } cases[] = {
      {"0.txt:26", "zorvel: cannot warp to 0.txt:26: no path from *start reaches it; the nearest label reached is "
                   "*name (0.txt:21)\n"},
      {"*never", "zorvel: cannot warp to 0.txt:26: no path from *start reaches it; the nearest label reached is "
                 "*name (0.txt:21)\n"},
      {"0.txt:2", "zorvel: cannot warp to 0.txt:2: it is in the *define block, which runs before *start\n"},
      {"*nothing", "zorvel: the scenario has no label *nothing\n"},
      {"0.txt:99", "zorvel: 0.txt has no statement at or after line 99\n"},
      {"5.txt:1", "zorvel: the scenario has no file 5.txt with statements in it\n"},
      {"0.txt:x", "zorvel: --warp 0.txt:x: give a line as FILE:LINE (0.txt:12) or a label as *LABEL\n"},
      {"0.txt", "zorvel: --warp 0.txt: give a line as FILE:LINE (0.txt:12) or a label as *LABEL\n"},
  };
  for (const auto& c : cases) {
    ProgramRun run = g.warp(c.target);
    EXPECT_EQ(run.code, 1) << c.target;
    EXPECT_EQ(run.err, c.says) << c.target;
    EXPECT_EQ(run.transcript.find("warp"), std::string::npos) << c.target;
  }
  EXPECT_EQ(runEngine(g.scratch.path(), "--warp").code, 2);
}

// The benchmark's scenario (5 MB, 5000 labels, a page wait on every display line) to its last line.
TEST(Warp, ABigScenarioArrivesAtItsLastLine) {
  TempFolder scratch("warp-big");
  const std::string text = bench::bigScenario(true);
  scratch.write("game/0.txt", text);
  const auto lines = std::count(text.begin(), text.end(), '\n');
  ProgramRun run = runEngine(scratch.path(), "--idle-limit 300 --warp 0.txt:" + std::to_string(lines) + " " +
                                                 shellQuoted(scratch / "game"));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.transcript, "title\t\nwarp\t0.txt:" + std::to_string(lines) + "\nexit\t0\n");
}

// A way that loops without arriving gives up after its budget, says so in a box, and the game goes
// on at the reader's pace from where it stands.
TEST(Warp, GivesUpAfterItsBudgetAndTheGameGoesOn) {
  ScriptHarness h;
  h.load("*define\ngame\n*start\n*loop\ninc %0\nif %0 < 100000 goto *loop\nあ\\\nend\n");
  engine::WarpRoute route;
  route.target = "0.txt:99";
  route.line = 99;
  engine::startWarp(h.engine(), route);
  h.script().warp.statementsLeft = 1000;
  const Outcome o = h.run(10'000'000);
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.boxes, 1);
  EXPECT_EQ(o.title, "Warp");
  EXPECT_FALSE(h.engine().reader.warping);
  EXPECT_EQ(h.num(0), 100000);
  EXPECT_EQ(h.lines("text"), std::vector<std::string>{"あ\\"});
}

}  // namespace
}  // namespace zorv::testing
