// Where an error is reported: file, line and the excerpt of locate(), and the whole text of the box.

#include <gtest/gtest.h>

#include "engine/core/error_box.h"
#include "engine/script/script_text.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

// A text of files 0, 1 and 3 as the loader builds it (file 2 absent).
ScriptText threeFiles() {
  ScriptText t;
  std::string f0 = "a0\nb0\n", f1 = "a1", f3 = "a3\nb3\nc3\nd3 bad word";
  t.assign(f0 + "\n" + f1 + "\n" + f3 + "\n");
  // Each end is the offset of the LF joined on after that file, so the + 1 below steps over the
  // previous one: the ends are 6, 9 and 30 in a text of 31 bytes.
  t.fileEnds[0] = static_cast<int32_t>(f0.size());
  t.fileEnds[1] = t.fileEnds[0] + 1 + static_cast<int32_t>(f1.size());
  t.fileEnds[3] = t.fileEnds[1] + 1 + static_cast<int32_t>(f3.size());
  return t;
}

// The searched text must occur in `t`: a miss would turn npos into position -1. The first
// occurrence counts.
int32_t at(const ScriptText& t, std::string_view what) { return static_cast<int32_t>(t.bytes.find(what)); }

TEST(Locate, FileLineAndExcerpt) {
  ScriptText t = threeFiles();
  struct Case {
    int32_t position;
    int file, line;
    std::string excerpt;
  } cases[] = {
      {at(t, "b0") + 1, 0, 2, "a0\n>b"},
      {1, 0, 1, "a"},
      {at(t, "a1"), 1, 1, "\n|b0\n|\n>"},
      {at(t, "c3") + 2, 3, 3, "\n|a3\n|b3\n>c3"},
      {at(t, " bad"), 3, 4, "\n|b3\n|c3\n>d3"},
      {t.size(), 3, 5, "\n|c3\n|d3 bad word\n>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    Location where = locate(t, c.position);
    EXPECT_EQ(where.file, c.file);
    EXPECT_EQ(where.line, c.line);
    EXPECT_EQ(where.excerpt, c.excerpt);
  }
}

// The | and > marks follow an LF, so an excerpt that reaches the start of the text has a bare
// first line. From the fourth line on, "one" drops out and the excerpt opens with an LF.
TEST(Locate, FirstThreeLinesStartAtTheTextWithoutAMark) {
  ScriptText t;
  t.assign("one\ntwo\nthree x\nfour\n");
  t.fileEnds[0] = t.size() - 1;
  EXPECT_EQ(locate(t, 3).excerpt, "one");
  EXPECT_EQ(locate(t, at(t, " x")).excerpt, "one\n|two\n>three");
  EXPECT_EQ(locate(t, at(t, "four") + 2).excerpt, "\n|two\n|three x\n>fo");
}

TEST(Locate, ArchiveReportsFileZeroAndTheLineFromTheStart) {
  ScriptText t;
  // No file ends are set here; with the archive flag the line is counted over the whole text, and
  // "d" follows three LFs.
  t.assign("a\nb\nc\nd\n", true);
  Location where = locate(t, at(t, "d"));
  EXPECT_EQ(where.file, 0);
  EXPECT_EQ(where.line, 4);
}

TEST(Locate, LongLinesKeepTheEndOfTheExcerptOnACharacterBoundary) {
  std::string kanji = sjis("漢");
  std::string line(1000, 'x');
  std::string longKanji;
  for (int i = 0; i < 1500; ++i) longKanji += kanji;
  ScriptText t;
  // The last three lines hold 1000, 1000 and 3005 bytes, so the excerpt has to lose its front, and
  // a cut between two-byte characters must not split one.
  t.assign(line + "\n" + line + "\n" + line + "\n" + longKanji + " tail");
  t.fileEnds[0] = t.size();
  Location where = locate(t, t.size());
  EXPECT_LE(where.excerpt.size(), kExcerptMax);
  EXPECT_EQ(where.excerpt.substr(where.excerpt.size() - 5), " tail");
  // The kept part starts on a whole character: the Shift-JIS text converts without a broken one.
  EXPECT_EQ(utf8(where.excerpt).find("\xEF\xBF\xBD"), std::string::npos);
}

TEST(ErrorBox, ComposedTextAndTheEndOfTheProgram) {
  ScriptHarness h;
  h.script().text = threeFiles();
  h.script().position = at(h.script().text, " bad");
  Outcome o = h.attempt([&] { errorBox(h.engine(), sjis("構文エラー"), sjis("不正な命令\"d3\"です。")); });
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.title, "構文エラー");
  // The location line ends with an LF and the excerpt begins with one, which makes the blank line
  // between them.
  EXPECT_EQ(o.text, "不正な命令\"d3\"です。\n\n3.txt line:4\n\n|b3\n|c3\n>d3");
  EXPECT_EQ(o.boxes, 1);
  EXPECT_EQ(h.lines("answer"), std::vector<std::string>{"ok"});
}

TEST(ErrorBox, AnOverLongMessageIsCutToTheBuffer) {
  ScriptHarness h;
  h.script().text.assign("x\n");
  std::string text = composeErrorText(h.engine(), std::string(100000, 'm'));
  EXPECT_LT(text.size(), 65536u);
  // The message is what gets cut; the 15 bytes of the location after it survive whole.
  EXPECT_EQ(text.substr(text.size() - 15), "\n\n0.txt line:1\n");
}

TEST(FormatMessage, Placeholders) {
  EXPECT_EQ(formatMessage("%s.", "abc"), "abc.");
  EXPECT_EQ(formatMessage("%d.txt line:%d\n", 3, 12), "3.txt line:12\n");
  std::string big(70000, 'z');
  // 70000 bytes plus the two brackets: formatting does not cut, even beyond the limit of the
  // composed box text.
  EXPECT_EQ(formatMessage("<%s>", big.c_str()).size(), big.size() + 2);
}

}  // namespace
}  // namespace zorv::testing
