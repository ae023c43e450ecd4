// The operand readers on small texts: values, what each consumes, and every report.

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/error_box.h"
#include "engine/script/reader.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

// Puts a small text in the script, calls one operand reader on it and compares the value, the
// position where the reader stopped, or the title and message of the report. The fixture resets
// the position and fills the variables and aliases that the operands refer to, so expected values
// come from there as well as from the text. Successful reads mostly take the blanks after the
// operand too, which the expected end positions show.
const std::string kSyntax = "構文エラー";

// A harness whose text is `text` with the position at 0, and some variables and aliases to refer to.
struct ReaderFixture : ::testing::Test {
  void on(std::string_view text) {
    h.load(text);
    ScriptState& s = h.script();
    // Loading leaves the position at the end of the text, so it has to be rewound before a read.
    s.position = 0;
    // The values form chains: %%0 goes from variable 0 to variable 5 and gives 7, %abc reads
    // variable 9 and gives -1, and %%9 asks for variable -1, which is out of range.
    s.vars.setNum(0, 5);
    s.vars.setNum(5, 7);
    s.vars.setNum(3, 11);
    s.vars.setNum(9, -1);
    s.vars.setStr(1, sjis("漢字"));
    s.numAliases.add("abc", 9);
    // The same name in both tables: the kind of operand being read decides which value it gives.
    s.numAliases.add("both", 1);
    s.strAliases.add("both", sjis("文字"));
    s.strAliases.add("name", "value");
  }
  int32_t position() { return h.script().position; }
  ScriptHarness h;
};

struct NumberCase {
  const char* text;
  int32_t value;
  int32_t end;          // position after the read
  const char* title;    // when the read is reported instead
  const char* message;
};

// Up to 18 digits are accepted and wrap modulo 2^32, so 4294967297 reads as 1; 19 digits are
// reported. A sign without a digit right after it reads as 0 and leaves the rest, blank included,
// unread.
TEST_F(ReaderFixture, NumberOperands) {
  const NumberCase cases[] = {
      {"-12", -12, 3, "", ""},
      {"+12", 12, 3, "", ""},
      {"  42  ,", 42, 6, "", ""},
      {"2147483648", INT_MIN, 10, "", ""},
      {"4294967297", 1, 10, "", ""},
      {"123456789012345678", static_cast<int32_t>(123456789012345678ULL % 4294967296ULL), 18, "", ""},
      {"1234567890123456789", 0, 0, "構文エラー", "数字が長すぎます。:1234567890123456789"},
      {"%0", 5, 2, "", ""},
      {"%%0", 7, 3, "", ""},
      {"% % 0 ,", 7, 6, "", ""},
      {"%abc", -1, 4, "", ""},
      {"ABC x", 9, 4, "", ""},
      {"both", 1, 4, "", ""},
      {"- 5", 0, 1, "", ""},
      {"-x", 0, 1, "", ""},
      {"xyz", 0, 0, "構文エラー", "数字がくるべきところに数字がありません。"},
      {"\"1\"", 0, 0, "構文エラー", "数字がくるべきところに数字がありません。"},
      {"%%9", 0, 0, "実行時エラー", "変数の番号-1は範囲外です（0から4095まで）。"},
      {"%4096", 0, 0, "実行時エラー", "変数の番号4096は範囲外です（0から4095まで）。"},
      {"%4095", 0, 5, "", ""},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    on(c.text);
    int32_t value = 0;
    Outcome o = h.attempt([&] { value = readNumberOperand(h.engine()); });
    EXPECT_EQ(o.title, c.title);
    EXPECT_EQ(o.message, c.message);
    // After a report there is no value or end position to compare.
    if (*c.title) continue;
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(position(), c.end);
  }
}

TEST_F(ReaderFixture, LongRunsOfPercentSignsDoNotExhaustTheStack) {
  // With one nested call for each sign, this operand would go 200000 calls deep.
  on(std::string(200000, '%') + "0");
  Outcome o = h.attempt([&] { readNumberOperand(h.engine()); });
  // 0 -> 5 -> 7 -> variable 7 (0) -> 5 ...: the chain stays in range and the read completes.
  EXPECT_FALSE(o.ended);
}

struct StringCase {
  std::string text;
  std::string value;  // UTF-8
  int32_t end;
  const char* title;
  std::string message;
};

// A quoted string holds at most 254 bytes. The report quotes up to 255 bytes of a longer one but
// no half character: after 253 x's the two-byte あ still fits, after 254 it is left out. A missing
// closing quote is reported as a line break in the string. `$%3` reads string variable 11, which
// is empty.
TEST_F(ReaderFixture, StringOperands) {
  const std::string x254(254, 'x'), x255(255, 'x');
  const StringCase cases[] = {
      {"\"abc\"def", "abc", 5, "", ""},
      {"\"abc\"  ,", "abc", 7, "", ""},
      {"\"\"", "", 2, "", ""},
      {"\"" + x254 + "\"", x254, 256, "", ""},
      {"\"" + x255 + "\"", "", 0, "構文エラー", "文字列が長すぎます。:" + x255},
      {"\"" + x254 + "あ\"", "", 0, "構文エラー", "文字列が長すぎます。:" + x254},  // not half of あ
      {"\"" + x254.substr(1) + "あ\"", "", 0, "構文エラー", "文字列が長すぎます。:" + x254.substr(1) + "あ"},
      {"\"abc\ndef\"", "", 0, "構文エラー", "文字列中に改行が有ります。"},
      {"\"abc", "", 0, "構文エラー", "文字列中に改行が有ります。"},
      {"\"a;b:c\"", "a;b:c", 7, "", ""},
      {"$1 x", "漢字", 3, "", ""},
      {"$%3", "", 3, "", ""},
      {"name", "value", 4, "", ""},
      {"both", "文字", 4, "", ""},
      {"abc", "", 0, "構文エラー", "文字列が来るべきところに文字列がありません。"},
      {"12", "", 0, "構文エラー", "文字列が来るべきところに文字列がありません。"},
      {"$-1", "", 0, "実行時エラー", "変数の番号-1は範囲外です（0から4095まで）。"},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.text);
    on(c.text);
    OperandText out;
    Outcome o = h.attempt([&] { readStringOperand(h.engine(), out); });
    EXPECT_EQ(o.title, c.title);
    EXPECT_EQ(o.message, c.message);
    if (*c.title) continue;
    // Script strings are Shift-JIS while the expected values are UTF-8, hence the conversion.
    EXPECT_EQ(utf8(out.view()), c.value);
    EXPECT_EQ(position(), c.end);
  }
}

// Unlike a quoted string, a variable's text that is too long is shortened without a report, to 255
// bytes at most. The second value would need 256, so its last character goes as a whole and 254
// bytes remain.
TEST_F(ReaderFixture, OverLongStringVariablesAreCutAtACharacterBoundary) {
  on("$2 $3");
  ScriptState& s = h.script();
  s.vars.setStr(2, std::string(300, 'a'));
  s.vars.setStr(3, std::string(254, 'a') + sjis("漢"));  // the character would end at byte 256
  OperandText out;
  readStringOperand(h.engine(), out);
  EXPECT_EQ(out.view(), std::string(255, 'a'));
  readStringOperand(h.engine(), out);
  EXPECT_EQ(out.view(), std::string(254, 'a'));
}

struct TokenCase {
  std::string text;
  std::string token;
  int32_t end;
};

// A token starts with a letter or an underscore and comes out in lower case. Anything else, such
// as "9a", gives an empty token without a report and does not move the position.
TEST_F(ReaderFixture, Tokens) {
  const TokenCase cases[] = {
      {"_9a", "_9a", 3},
      {"9a", "", 0},
      {"  MoV  %0", "mov", 7},
      {"mov" + sjis("漢字"), "mov", 3},
      {std::string(254, 'A'), std::string(254, 'a'), 254},
      {"a\tb", "a", 2},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.text);
    on("");
    // Set directly, after on() has prepared the variables and the position, because this text
    // already holds Shift-JIS bytes.
    h.script().text.assign(c.text);
    OperandText out;
    readToken(h.engine(), out);
    EXPECT_EQ(out.view(), c.token);
    EXPECT_EQ(position(), c.end);
  }
  // One byte more than the longest token accepted above; here the reader reports instead of
  // cutting.
  on(std::string(255, 'a'));
  OperandText out;
  Outcome o = h.attempt([&] { readToken(h.engine(), out); });
  EXPECT_EQ(o.title, "命令エラー");
  EXPECT_EQ(o.message, "長すぎるトークンです:" + std::string(255, 'a'));
}

// A label written in the script is lowered, but one taken from a string keeps its case and just
// loses the star. A string without a leading star is a run-time error, a bare word a syntax error.
TEST_F(ReaderFixture, LabelOperands) {
  struct Case {
    const char* text;
    const char* label;
    const char* title;
    const char* message;
  } cases[] = {
      {"*Start", "start", "", ""},
      {"* go", "go", "", ""},
      {"\"*Start\"", "Start", "", ""},
      {"$4", "abc", "", ""},
      {"\"start\"", "", "実行時エラー",
       "ラベル名を指定すべきところで文字列が代わりに指定されましたが、文字列の先頭が*ではありません。"},
      {"\"\"", "", "実行時エラー",
       "ラベル名を指定すべきところで文字列が代わりに指定されましたが、文字列の先頭が*ではありません。"},
      {"start", "", "構文エラー", "ラベル名が来るべきところにラベル名が来ませんでした。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    on(c.text);
    // Must follow on(), which loads the text and sets up the other variables.
    h.script().vars.setStr(4, "*abc");
    OperandText out;
    Outcome o = h.attempt([&] { readLabelOperand(h.engine(), out); });
    EXPECT_EQ(o.title, c.title);
    EXPECT_EQ(o.message, c.message);
    if (!*c.title) {
      EXPECT_EQ(out.view(), c.label);
    }
  }
}

// Without a # at the position the reader reports the message its caller passed in; a # followed by
// bad or too few digits gives the fixed colour message, marked here by null. In ", #000001" the
// blank after the comma is not skipped, so the # is not found.
TEST_F(ReaderFixture, ColoursAndCommas) {
  const std::string badColour = "カラー指定が間違っています。HTMLと同じ形式（例：#75fe1b）で指定してください。";
  struct Case {
    const char* text;
    bool commaFirst;
    uint32_t colour;
    const char* message;  // "" when the colour is read
  } cases[] = {
      {"#75fe1b", false, 0x75fe1b, ""},
      {"#75FE1B", false, 0x75fe1b, ""},
      {",#000001", true, 1, ""},
      {", #000001", true, 0, "not a colour"},
      {"75fe1b", false, 0, "not a colour"},
      {"#75fe1g", false, 0, nullptr},
      {"#75f", false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    on(c.text);
    uint32_t colour = 0;
    Outcome o = h.attempt([&] {
      if (c.commaFirst) expectComma(h.engine());
      colour = readColourOperand(h.engine(), "t", "not a colour");
    });
    if (c.message == nullptr) {
      EXPECT_EQ(o.message, badColour);
    } else if (*c.message) {
      EXPECT_EQ(o.message, c.message);
    } else {
      EXPECT_FALSE(o.ended);
      EXPECT_EQ(colour, c.colour);
      // Seven bytes for # and six digits, plus one for the comma.
      EXPECT_EQ(position(), c.commaFirst ? 8 : 7);
    }
  }

  // Blanks before the comma are skipped and the read stops right after it, at the x. There the
  // optional form returns false, while the strict form reports.
  on("  ,x  y");
  EXPECT_TRUE(readOptionalComma(h.engine()));
  EXPECT_EQ(position(), 3);
  EXPECT_FALSE(readOptionalComma(h.engine()));
  Outcome o = h.attempt([&] { expectComma(h.engine()); });
  EXPECT_EQ(o.title, kSyntax);
  EXPECT_EQ(o.message, "コンマが必要なところにコンマが有りません。");
}

// skipBlanks stops at the first LF, offset 2; skipBlanksAndLines passes both LFs and stops at the
// x, offset 5.
TEST_F(ReaderFixture, BlanksAndLines) {
  on(" \t\n \nx");
  skipBlanks(h.engine());
  EXPECT_EQ(position(), 2);
  skipBlanksAndLines(h.engine());
  EXPECT_EQ(position(), 5);
}

}  // namespace
}  // namespace zorv::testing
