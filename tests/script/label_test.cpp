// The label scan and the jumps to labels.

#include <gtest/gtest.h>

#include "engine/script/label_table.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

// Feeds scenario text to the label scan through ScriptHarness and checks what the table then
// holds: lower-cased names, each with the position where running resumes after its label line. The
// table is also filled by hand to test repeated lookups. Texts the scan refuses, and jumps to
// unknown names, end the program, so those run inside attempt, which turns the ending into an
// Outcome.
TEST(ScanLabels, NamesAndPositions) {
  ScriptHarness h;
  const std::string text = "*define\ngame\n  *Start  \t\nx\n*a_1 :mov\n;*no\nno*label\n*\n*last";
  h.load(text);
  const LabelTable& labels = h.script().labels;
  ASSERT_EQ(labels.size(), 5u);
  struct Expect {
    const char* name;
    std::string_view next;  // the text at the label's position
  } expect[] = {{"define", "game"}, {"start", "x\n"}, {"a_1", ":mov"}, {"", "*last"}, {"last", ""}};
  for (size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(labels[i].name, expect[i].name);
    EXPECT_EQ(text.substr(static_cast<size_t>(labels[i].value), expect[i].next.size()), expect[i].next);
  }
  EXPECT_EQ(h.script().position, static_cast<int32_t>(text.size()));
}

// Lookups of the name found last take a shorter way; a table cleared and filled again must not hand
// back what that way remembered.
TEST(LabelTable, TheNameFoundLastIsFoundAgainOnlyWhileItIsThere) {
  LabelTable t(8);
  t.add("a", 1);
  t.add("loop", 2);
  for (int again = 0; again < 2; ++again) EXPECT_EQ(*t.find("loop"), 2);
  // A prefix and an extension of the remembered name must both miss, so comparing only the shared
  // letters is not enough.
  EXPECT_EQ(t.find("loo"), nullptr);
  EXPECT_EQ(t.find("loops"), nullptr);
  t.clear();
  EXPECT_EQ(t.find("loop"), nullptr);
  // These two put "y" second, where "loop" stood before the clear, so a remembered index alone
  // would give 4 for "loop".
  t.add("x", 3);
  t.add("y", 4);
  EXPECT_EQ(t.find("loop"), nullptr);
  t.add("loop", 5);
  EXPECT_EQ(*t.find("loop"), 5);
  EXPECT_EQ(*t.find("y"), 4);
}

TEST(ScanLabels, Reports) {
  std::string many;
  // l0 to l4999 fill the table to exactly 5000 labels, the most it takes; a repeated *l4999 is
  // then still reported as a duplicate, not as one too many.
  for (int i = 0; i < 5000; ++i) many += "*l" + std::to_string(i) + "\n";
  struct Case {
    std::string text;
    const char* title;
    const char* message;
  } cases[] = {
      {many, "", ""},
      {many + "*extra\n", "エラー", "ラベルが5000を超えました。"},
      {many + "*l4999\n", "エラー", "ラベル*l4999の多重定義です。"},
      {"*Start\n*START\n", "エラー", "ラベル*startの多重定義です。"},
      {"*1\n*2\n", "エラー", "ラベル*の多重定義です。"},
      {"*" + std::string(255, 'n'), "命令エラー", nullptr},
  };
  for (const Case& c : cases) {
    ScriptHarness h;
    Outcome o = h.attempt([&] { h.load(c.text); });
    EXPECT_EQ(o.title, c.title);
    if (c.message) {
      EXPECT_EQ(o.message, c.message);
    }
  }
}

TEST(JumpToLabel, AnyLetterCaseAndStringOperands) {
  ScriptHarness h;
  h.load("*define\n*Start\nx\n");
  for (std::string_view name : {"start", "START", "Start"}) {
    h.script().position = 0;
    jumpToLabel(h.engine(), name);
    // "*define\n" is 8 bytes and "*Start\n" 7, so the text after the label begins at 15.
    EXPECT_EQ(h.script().position, 15);
  }
  Outcome o = h.attempt([&] { jumpToLabel(h.engine(), "Nope"); });
  EXPECT_EQ(o.title, "ラベルエラー");
  EXPECT_EQ(o.message, "ラベル*Nopeは存在しません");
  o = h.attempt([&] { jumpToLabel(h.engine(), std::string(300, 'a')); });
  EXPECT_EQ(o.title, "ラベルエラー");
}

}  // namespace
}  // namespace zorv::testing
