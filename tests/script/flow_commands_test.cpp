// Control flow and the run: jumps, line skips, subroutines, conditions, timers, boxes and the end.

#include <gtest/gtest.h>

#include "engine/host/menu.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

// The wrapper lines count for relative skips: the body starts on the fourth line of the script,
// below *define, game and *start, and one more line, end, follows it.
std::string game(std::string_view body) { return "*define\ngame\n*start\n" + std::string(body) + "\nend\n"; }

// A script body with the variables it must leave behind, as number and value pairs, and the error
// text it must raise; an empty message means the run must raise none.
struct Case {
  std::string body;
  std::vector<std::pair<int32_t, int32_t>> nums;
  const char* message = "";
};

// Each case gets a harness of its own, so no variable carries over and an unset one reads 0.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ScriptHarness h;
    Outcome o = h.run(game(c.body));
    // Holds for the failing cases too: an error message also has to end the run.
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.message, c.message);
    for (auto [i, v] : c.nums) EXPECT_EQ(h.num(i), v) << "%" << i;
  }
}

TEST(FlowCommands, Skip) {
  // A skip counts from its own line and drops what is left of it: skip 2 on the first line lands
  // on inc %2, while skip 0 just goes on after the colon. Blank lines count as well. From the
  // fourth line, skip -3 would still reach *define, so -4 is the first step out of range; the two
  // 32-bit limits must give the same error and not wrap.
  runCases({
      {"skip 2:inc %0\ninc %1\ninc %2", {{0, 0}, {1, 0}, {2, 1}}},
      {"skip 1:inc %0\ninc %1", {{0, 0}, {1, 1}}},
      {"skip 0:inc %0", {{0, 1}}},
      // Back: -1 restarts the previous line, -2 the one above it.
      {"inc %0\nif %0 < 3 skip -1", {{0, 3}}},
      {"inc %1\ninc %0\nif %0 < 3 skip -2", {{0, 3}, {1, 3}}},
      {"inc %0\n\nif %0 < 2 skip -2", {{0, 2}}},
      {"skip -4", {}, "SKIPがスクリプトの範囲を飛び出しました。"},
      {"skip 3", {}, "SKIPがスクリプトの範囲を飛び出しました。"},
      {"skip 2147483647", {}, "SKIPがスクリプトの範囲を飛び出しました。"},
      {"skip -2147483648", {}, "SKIPがスクリプトの範囲を飛び出しました。"},
  });
}

TEST(FlowCommands, SkipBackToTheFirstLine) {
  // Looking for the last line end to pass, the start of the text is reached: the first line runs.
  ScriptHarness h;
  // The skip stands on the fifth line, so -4 lands exactly on the first, which lies above *define
  // and runs only by this jump. Two passes bring %0 to 2.
  Outcome o = h.run("inc %0:goto *start\n*define\ngame\n*start\nif %0 < 2 skip -4\nend\n");
  EXPECT_EQ(o.message, "");
  EXPECT_EQ(h.num(0), 2);
}

TEST(FlowCommands, GosubAndReturn) {
  // A return resumes right behind its gosub, even in mid-line, and labels match in either case.
  // The body's own end keeps the run from falling into the subroutine below it.
  runCases({
      {"gosub *s:inc %1\nend\n*s\ninc %0:return", {{0, 1}, {1, 1}}},
      {"gosub \"*S\"\nend\n*s\ninc %0\nreturn", {{0, 1}}},
      // 1000 nested calls fit; the stack unwinds through all of them.
      {"gosub *down\nend\n*down\ninc %0\nif %0 < 1000 gosub *down\ninc %1\nreturn", {{0, 1000}, {1, 1000}}},
      {"gosub *down\nend\n*down\ninc %0\nif %0 < 1001 gosub *down\nreturn", {{0, 1000}},
       "gosub文のせいでスタックが溢れました。"},
      {"return", {}, "returnとgosub文が正しく対応していません。"},
      {"gosub *nowhere", {}, "ラベル*nowhereは存在しません"},
  });
}

TEST(FlowCommands, Conditions) {
  std::vector<Case> cases;
  for (int a : {0, 1})
    for (int b : {2, 3}) {
      std::string set = "mov %0," + std::to_string(a) + ":mov %1," + std::to_string(b) + "\n";
      // notif is not the negation of the whole condition: each comparison has to fail. With %0 = 0
      // and %1 = 3 the second one holds, so neither the if nor the notif sets %2.
      bool both = a == 1 && b != 2, neither = a != 1 && b == 2;
      cases.push_back({set + "if %0 == 1 && %1 <> 2 mov %2, 3", {{2, both ? 3 : 0}}});
      cases.push_back({set + "notif %0 == 1 & %1 <> 2 mov %2, 3", {{2, neither ? 3 : 0}}});
    }
  // The expected outcome for a left side below, equal to and above the right side.
  struct Op {
    const char* op;
    bool lt, eq, gt;
  } ops[] = {{"=", 0, 1, 0},  {"==", 0, 1, 0}, {"!=", 1, 0, 1}, {"<>", 1, 0, 1},
             {"<", 1, 0, 0},  {"<=", 1, 1, 0}, {">", 0, 0, 1},  {">=", 0, 1, 1}};
  for (const Op& o : ops) {
    std::string body;
    // The left number is also the variable set, so <= must set %1 and %2 and leave %3 at 0.
    for (int left : {1, 2, 3}) body += "if " + std::to_string(left) + " " + o.op + " 2 mov %" + std::to_string(left) + ", 1\n";
    cases.push_back({body, {{1, o.lt}, {2, o.eq}, {3, o.gt}}});
  }
  // A false condition drops the rest of its line, displayed text included, and the next line still
  // runs.
  cases.push_back({"if 1 == 2 「見えない」\ninc %0", {{0, 1}}});
  cases.push_back({"numalias_is_define_only", {}, "不正な命令\"numalias_is_define_only\"です。"});
  cases.push_back({"if fchk \"bg.bmp\" inc %0\ninc %1", {{0, 0}, {1, 1}}});
  cases.push_back({"notif fchk \"bg.bmp\" inc %0", {{0, 1}}});
  cases.push_back({"if 1 ! 2 inc %0", {}, "if条件式が間違っています。"});
  cases.push_back({"if 1 # 2 inc %0", {}, "if条件式が間違っています。"});
  cases.push_back({"if flag == 1 inc %0", {}, "if条件式が間違っています。"});
  cases.push_back({"if 1 ==", {}, "数字がくるべきところに数字がありません。"});
  runCases(cases);

  ScriptHarness h;
  // Written out in full because game() would put the condition after the define block.
  Outcome o = h.run("*define\nif fchk \"a\" game\n");
  EXPECT_EQ(o.title, "エラー");
  EXPECT_EQ(o.message, "fchk条件式は、定義ブロックでは使えません。");
  ScriptHarness capital;
  // An alias matches whatever its case, and %flag is the variable whose number is the alias, here
  // %1, still 0 when tested.
  capital.run("*define\nnumalias flag, 1\ngame\n*start\nif Flag == 1 inc %0\nif %flag == 0 inc %1\nend\n");
  EXPECT_EQ(capital.num(0), 1);
  EXPECT_EQ(capital.num(1), 1);
}

TEST(FlowCommands, Timers) {
  ScriptHarness h;
  // waittimer waits for a reading counted from resettimer, not for a further span, so the 200
  // after the 500 is already over.
  h.run(game("resettimer:waittimer 500:gettimer %0:waittimer 200:gettimer %1"));
  EXPECT_GE(h.num(0), 500);
  EXPECT_LT(h.num(0), 510);
  EXPECT_LE(h.num(1), h.num(0) + 1);  // the target has passed: one look at the queue, no wait

  ScriptHarness limited;
  // The limit clamps what is stored in %0 to 0 to 100, so a reading of at least 300 comes out as
  // 100.
  limited.run("*define\nintlimit 0, 0, 100\ngame\n*start\nresettimer:waittimer 300:gettimer %0\nend\n");
  EXPECT_EQ(limited.num(0), 100);
}

TEST(FlowCommands, CaptionBoxesAndVersion) {
  ScriptHarness h;
  h.run("*define\nversionstr \"版 1\", \"作者\"\ngame\n*start\ncaption \"題名\"\nmesbox \"本文\", \"題\"\nend\n");
  EXPECT_EQ(h.lines("title"), std::vector<std::string>({"題名"}));
  ASSERT_EQ(h.lines("msgbox").size(), 1u);
  // The box is logged title first, although mesbox takes the text first.
  EXPECT_EQ(h.lines("msgbox")[0], "題\t本文");
  EXPECT_EQ(utf8(h.script().versionLine1), "版 1");
  EXPECT_EQ(utf8(h.script().versionLine2), "作者");
  // The music timer runs again after the box.
  EXPECT_NE(h.engine().platform.queue().untilNextTimer(), UINT32_MAX);
}

TEST(FlowCommands, GameEndsTheDefineBlockAndTakesTheAutoModeItemAway) {
  ScriptHarness h;
  // The menu has to exist before the run; otherwise the item's absence afterwards would prove
  // nothing.
  buildMenuBar(h.engine());
  ASSERT_TRUE(h.platform().window().menuBar().contains(menu::kAutoMode));
  // Set before the run, since the run is what hands this name on to the reader's menu font.
  h.engine().text.defaultFontName = "face";
  h.run(game("mov %0, 1"));
  EXPECT_EQ(h.num(0), 1);
  EXPECT_FALSE(h.platform().window().menuBar().contains(menu::kAutoMode));
  EXPECT_EQ(h.engine().reader.menuFontName, "face");
}

}  // namespace
}  // namespace zorv::testing
