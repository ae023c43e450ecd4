// `inputstr` and `inputnum` answered by the tape: every refusal shows its box and the dialog asks
// again, an accepted text reaches its variable, and the dialog cannot be cancelled.
#include <gtest/gtest.h>

#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

struct Case {
  const char* name;
  const char* define;
  const char* command;                // the statement, then `mov $9,"on"` to show the script went on
  std::vector<const char*> inputs;    // tape lines
  std::vector<const char*> refusals;  // the message boxes, "TITLE\tTEXT"
  const char* expected;               // $0 or %0 afterwards, as text
};

TEST(InputDialog, RefusalsAskAgainUntilTheInputIsAccepted) {
  const Case cases[] = {
      {"number with a sign", "", "inputnum %0,\"数を\"", {"input 12a", "input +5", "input  5", "input 1-2", "input -42"},
       {"数値入力\t数値を入力してください。", "数値入力\t数値を入力してください。", "数値入力\t数値を入力してください。",
        "数値入力\t数値を入力してください。"},
       "-42"},
      {"lone zero", "", "inputnum %0,\"数を\"", {"input 0"}, {}, "0"},
      {"empty number", "", "inputnum %0,\"数を\"", {"input"}, {}, "0"},
      {"past the 32-bit range", "", "inputnum %0,\"数を\"", {"input 99999999999"}, {}, "2147483647"},
      {"no limits applied", "intlimit 0,0,10", "inputnum %0,\"数を\"", {"input -5000"}, {}, "-5000"},
      {"empty and too long", "", "inputstr $0,\"名前\",4,0", {"input", "input あいx", "input あい"},
       {"文字列入力\t文字列を入力してください。", "文字列入力\t文字列が長すぎます。"}, "あい"},
      {"full width only", "", "inputstr $0,\"名前\",20,1", {"input あaい", "input aあ", "input あい"},
       {"文字列入力\t全て全角文字で入力してください。", "文字列入力\t全て全角文字で入力してください。"}, "あい"},
      {"half width allowed", "", "inputstr $0,\"名前\",20,0", {"input aあ"}, {}, "aあ"},
      {"cancel passed over", "", "inputstr $0,\"名前\",20,0", {"input-cancel", "input abc"}, {}, "abc"},
      {"layout operands", "", "inputnum %0,\"数を\",200,60,120,20", {"input 7"}, {}, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string tape;
    for (const char* line : c.inputs) tape += std::string(line) + "\n";
    ScriptHarness t(tape, 1000);
    t.run(std::string("*define\n") + c.define + "\ngame\n*start\n" + c.command + "\nmov $9,\"on\"\nend\n");
    EXPECT_EQ(t.str(9), "on");
    std::vector<std::string> boxes = t.lines("msgbox");
    EXPECT_EQ(boxes, std::vector<std::string>(c.refusals.begin(), c.refusals.end()));
    // One dialog per answer the tape gave, the cancel aside; its caption names the kind of input.
    std::vector<std::string> dialogs = t.lines("dialog");
    size_t answers = 0;
    for (const char* line : c.inputs) answers += std::string_view(line) != "input-cancel";
    ASSERT_EQ(dialogs.size(), answers);
    const bool number = std::string_view(c.command).find("inputnum") != std::string_view::npos;
    EXPECT_EQ(dialogs[0].substr(0, dialogs[0].find('\t')), number ? "数値入力" : "文字列入力");
    EXPECT_EQ(number ? std::to_string(t.num(0)) : t.str(0), c.expected);
  }
}

TEST(InputDialog, ACancelIsIgnoredAndRecorded) {
  ScriptHarness t("input-cancel\ninput abc\n", 1000);
  t.run("*define\ngame\n*start\ninputstr $0,\"名前\",20,0\nend\n");
  EXPECT_EQ(t.lines("input-cancel"), std::vector<std::string>{"ignored"});
  EXPECT_EQ(t.str(0), "abc");
}

TEST(InputDialog, TheVariableMustBeOfTheCommandsKind) {
  const std::pair<const char*, const char*> cases[] = {
      {"inputstr %0,\"名前\",4,0", "inputstrの第一引数は文字変数です。"},
      {"inputnum $0,\"数を\"", "inputnumの第一引数は数字変数です。"},
  };
  for (const auto& [command, message] : cases) {
    SCOPED_TRACE(command);
    ScriptHarness t("input 1\n", 1000);
    Outcome out = t.run(std::string("*define\ngame\n*start\n") + command + "\nend\n");
    EXPECT_TRUE(out.ended);
    EXPECT_EQ(out.title, "構文エラー");
    EXPECT_EQ(out.message, message);
    EXPECT_TRUE(t.lines("dialog").empty());
  }
}

// With the tape used up the dialog keeps being refused its empty text; the idle limit still ends
// the run instead of leaving it asking for ever.
TEST(InputDialog, ARunWithoutAnswersStillEnds) {
  ScriptHarness t("", 200);
  Outcome out = t.run("*define\ngame\n*start\ninputstr $0,\"名前\",4,0\nend\n");
  EXPECT_TRUE(out.ended);
  EXPECT_GT(t.lines("dialog").size(), 1u);
}

}  // namespace
}  // namespace zorv::testing
