// The statement loop: statements and their separators, display lines and their expansion, the block
// rules of the dispatcher, the reset and the snapshot at the top of a page.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/script/statement_loop.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

// Wraps `body` in the smallest script that runs: a define block that `game` ends at once, then
// *start. The closing `end` finishes the run without a box, so a body that works leaves `title`
// and `message` empty, while a body that runs off the end of the text would raise the end-of-file
// error.
std::string game(std::string_view body) { return "*define\ngame\n*start\n" + std::string(body) + "\nend\n"; }

// One body line for each way a statement can end or be skipped. %2 stays 1 because everything
// after `;` is passed over, colons included, and %5 gets its 9 although only blanks and empty
// statements precede it.
TEST(StatementLoop, StatementsCommentsAndTextAfterCommands) {
  ScriptHarness h;
  Outcome o = h.run(game("mov %0,5:mov %1,%0\n"
                         "mov %2, 1 ; a note: mov %2, 2\n"
                         "MOV %3,7 「後」\n"
                         "mov %4,8:「台詞」\n"
                         "\t  :: mov %5, 9\n"
                         "「a:b;c」\n"
                         "*label:mov %6, 1\n"));
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.title, "");
  // %6 stays 0: the label line is reached by falling through from the line above, and then what
  // follows the label's colon is not run.
  for (auto [i, v] : {std::pair{0, 5}, {1, 5}, {2, 1}, {3, 7}, {4, 8}, {5, 9}, {6, 0}}) EXPECT_EQ(h.num(i), v) << i;
  EXPECT_EQ(h.lines("text"), (std::vector<std::string>{"「後」", "「台詞」", "「a:b;c」"}));
}

// The jump passes over the *a line, so %0 stays 0. It lands on *b, where the rest of that line
// does run: %1 becomes 1 before the second goto.
TEST(StatementLoop, StatementsOnALabelLineRunAfterAJumpOnly) {
  ScriptHarness h;
  h.run(game("goto *b\n*a:inc %0\n*b:inc %1:goto *c\n*c\n"));
  EXPECT_EQ(h.num(0), 0);
  EXPECT_EQ(h.num(1), 1);
}

// Numbers come out in full-width digits, strings as they are. With %0 at 3, `%%0` reads %3, which
// is still 0, so 数０は is shown. After `!w` and `!s` the `%0` stays as typed, and the full-width ％
// and ＄ are ordinary characters.
TEST(StatementLoop, DisplayLineExpansion) {
  struct Case {
    std::string body;
    std::string shown;
  } cases[] = {
      {"mov %0,-12:「%0円」", "「－１２円」"},
      {"「%0円」", "「０円」"},
      {"mov %0, 1234567:%0", "１２３４５６７"},
      {"mov %0, -2147483648:%0", "－２１４７４８３６４８"},
      {"mov $1,\"値\":$1 と", "値と"},
      {"mov %0,3:数%%0は", "数０は"},
      {"待つ!w%0ms", "待つ!w%0ms"},
      {"!s%0速く", "!s%0速く"},
      {"％と＄は文字", "％と＄は文字"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ScriptHarness h;
    h.run(game(c.body));
    EXPECT_EQ(h.lines("text"), std::vector<std::string>{c.shown});
  }
}

// The limit is 527 bytes and holds for the line after expansion, not only for the script text. The
// leading "1" makes the limit fall between two characters: 1 + 263 * 2 = 527.
TEST(StatementLoop, OverLongDisplayLinesAreCut) {
  ScriptHarness h;
  std::string kanji;
  for (int i = 0; i < 300; ++i) kanji += "漢";  // 600 bytes in Shift-JIS
  h.run(game("1" + kanji + "\nmov %0, 1"));
  ASSERT_EQ(h.lines("text").size(), 1u);
  EXPECT_EQ(sjis(h.lines("text")[0]).size(), 527u);  // "1" and 263 whole characters
  EXPECT_EQ(h.num(0), 1);  // the rest of the line was read past

  ScriptHarness v;
  // Each add doubles $0, from 250 to 500 to 1000 bytes, so the three copies come to 3000 bytes
  // from a few characters of script.
  std::string body = "mov $0,\"" + std::string(250, 'a') + "\":add $0,$0:add $0,$0:$0$0$0";
  v.run(game(body));
  ASSERT_EQ(v.lines("text").size(), 1u);
  EXPECT_EQ(v.lines("text")[0], std::string(527, 'a'));
}

// Each script ends with an error box, and the title tells which family of error it is. A command
// known only to the other block (bg in the define block, numalias in the game block) gives the
// same report as a word that does not exist. Either block running out of text is an error too.
TEST(StatementLoop, Reports) {
  struct Case {
    std::string script;
    const char* title;
    const char* message;
  } cases[] = {
      {"*define\nbg \"x\",1\ngame\n*start\n", "構文エラー", "不正な命令\"bg\"です。"},
      {game("numalias a, 1"), "構文エラー", "不正な命令\"numalias\"です。"},
      {game("nosuchword"), "構文エラー", "不正な命令\"nosuchword\"です。"},
      // An upper-case word reaches its handler: the quoted "black" is an image tag, and no such file exists.
      {game("BG \"black\",1"), "ロードエラー", "ファイルblackを開けません。"},
      {"*define\n「text」\ngame\n", "定義ブロックエラー", "*defineブロックには、表示文はおけません。"},
      {"*define\ngame\n*start\nmov %0, 1\n", "スクリプトエラー", "ファイルの終端に達しました。"},
      {"*define\nmov %0, 1", "スクリプトエラー", "ファイルの終端に達しました。"},
      {"*start\n", "ラベルエラー", "ラベル*defineは存在しません"},
      {"*define\ngame\n", "ラベルエラー", "ラベル*startは存在しません"},
      {"", "ラベルエラー", "ラベル*defineは存在しません"},
      {game("「%nothing」"), "構文エラー", "数字がくるべきところに数字がありません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptHarness h;
    Outcome o = h.run(c.script);
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.title, c.title);
    EXPECT_EQ(o.message, c.message);
  }
}

// The location counts lines from 1 at the top of the text. It shows the statement lines before the
// bad one behind `|`, then the bad line behind `>`, cut just after the word that was read.
TEST(StatementLoop, ErrorLocationNamesTheLineOfTheBadWord) {
  ScriptHarness h;
  Outcome o = h.run("*define\ngame\n*start\nmov %0, 1\nmov %1, 2\nfoo %0\n");
  EXPECT_EQ(o.text, "不正な命令\"foo\"です。\n\n0.txt line:6\n\n|mov %0, 1\n|mov %1, 2\n>foo ");
}

// The loop remembers the command words it has read by their place in the text; a place whose text
// changed since is read again, whatever the change.
TEST(StatementLoop, ACommandWordIsReadAgainWhereTheTextChanged) {
  struct Case {
    std::string_view from, to;
    int32_t counted;        // %0 at the end
    std::string_view title; // of the box that ends the run, "" for none
  } cases[] = {
      {"inc %0", "dec %0", 0, ""},
      {"inc %0", "inc  %1", 1, ""},
      {"inc %0", "incx%0", 0, "構文エラー"},
      {"inc %0", "Inc %0", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.to));
    ScriptHarness h;
    h.load(game("inc %0\ninc %0"));
    EXPECT_EQ(h.run().title, "");
    EXPECT_EQ(h.num(0), 2);
    std::string& bytes = h.script().text.bytes;
    bytes.replace(bytes.find(c.from), c.from.size(), c.to);
    h.script().text.assign(bytes);
    EXPECT_EQ(h.run().title, c.title);
    if (c.title.empty()) {
      EXPECT_EQ(h.num(0), c.counted);
    }
  }
}

// dispatch() is called directly, with the position just past the word `mov`, where its operands
// begin. If the command ran despite the request, %0 would be 5.
TEST(StatementLoop, AResetRequestRunsTheResetInsteadOfTheCommand) {
  ScriptHarness h;
  h.load("*define\ngame\n*start\nmov %0, 5\n");
  ScriptState& s = h.script();
  s.vars.setNum(1, 3);
  s.vars.setNum(300, 4);
  s.position = static_cast<int32_t>(s.text.bytes.find("%0"));
  s.resetRequested = true;
  OperandText word("mov");
  dispatch(h.engine(), word, Block::Game);
  EXPECT_FALSE(s.resetRequested);
  EXPECT_EQ(h.num(0), 0);
  EXPECT_EQ(h.num(1), 0);    // locals cleared
  EXPECT_EQ(h.num(300), 4);  // globals kept
  // The reset leaves the position at the first statement below *start. Here that is the same
  // `mov`, now waiting to be read again from its beginning.
  EXPECT_EQ(s.position, static_cast<int32_t>(s.text.bytes.find("mov")));
}

// Runs the steps of a normal run by hand, so that the trap and the click can be put in between the
// reset and the game block. The loop has no way out but the trap, so reaching `end` at all shows
// that the jump happened.
TEST(StatementLoop, TrapJumpsOnAClick) {
  ScriptHarness h;
  h.load("*define\ngame\n*start\n*loop\ninc %0\ngoto *loop\n*caught\nend\n");
  Engine& e = h.engine();
  Outcome o = h.attempt([&] {
    runBlock(e, Block::Define);
    reset(e);
    e.script.trapLabel = "caught";
    e.platform.queue().post({platform::MsgKind::LButtonUp, 10, 10});
    runBlock(e, Block::Game);
  });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(h.num(0), 0);  // the click was waiting before the first statement
  // The jump uses the trap up: a second click would find no label.
  EXPECT_TRUE(h.script().trapLabel.empty());
}

// In the first run every statement starts with the page at its top, so the snapshot is renewed up
// to `definereset`. It is taken inside the subroutine, hence the one stack entry. In the second
// run `locate` moves the cursor away, and the snapshot stays at the state before it, with %0 still
// 0.
TEST(StatementLoop, TheSnapshotFollowsTheTopOfThePage) {
  ScriptHarness h;  // nothing drawn: the page stays at its top
  h.run(game("mov %0, 3:mov $1, \"a\":gosub *sub\n*sub\nmov %2, 4:definereset"));
  const ScriptSnapshot& snap = h.script().snapshot;
  EXPECT_EQ(snap.num[0], 3);
  EXPECT_EQ(snap.num[2], 4);
  EXPECT_EQ(snap.str[1], "a");
  EXPECT_EQ(snap.stack.size(), 1u);
  EXPECT_EQ(snap.position, static_cast<int32_t>(h.script().text.bytes.find("definereset")));

  ScriptHarness mid;  // the text cursor leaves the top of the page before %0 changes
  mid.run(game("locate 1, 0:mov %0, 3:definereset"));
  EXPECT_EQ(mid.script().snapshot.num[0], 0);
  EXPECT_EQ(mid.script().snapshot.position, static_cast<int32_t>(mid.script().text.bytes.find("locate")));
}

}  // namespace
}  // namespace zorv::testing
