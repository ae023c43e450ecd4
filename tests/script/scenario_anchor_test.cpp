// Places in the scenario kept as label, line text and distance, and found again in an edited text.

#include <gtest/gtest.h>

#include "common/sjis.h"
#include "engine/script/label_table.h"
#include "engine/script/scenario_anchor.h"

namespace zorv::testing {
namespace {

using namespace engine;

// Turns a position in scenario text into an anchor and looks that anchor up in edited versions of
// the text. Scanned pairs a text with its label table, since anchorAt and findAnchor need both and
// the table's positions hold only for the text it was scanned from. The tests take an anchor from
// one Scanned, search in another and compare the position found with a mark's. The last test calls
// scanLabelTable directly, because Scanned expects a text without faults.
struct Scanned {
  ScriptText text;
  LabelTable labels{kMaxLabels};
  explicit Scanned(std::string s) {
    text.assign(std::move(s));
    EXPECT_FALSE(scanLabelTable(text, labels).has_value());
  }
  // Gives the first occurrence of the mark, so a mark that must mean one place has to be unique in
  // the text.
  int32_t at(std::string_view mark) const {
    size_t i = text.bytes.find(mark);
    EXPECT_NE(i, std::string::npos) << mark;
    return static_cast<int32_t>(i);
  }
};

// Under *page2 the line with "second" is third, between two equal "same\" lines at distances 2 and
// 4; the tests below count on these distances.
const std::string kOld =
    "*define\ngame\n*start\nbg black,1\n*page2\nfirst@\nsame\\\nthe line@ second\\\nsame\\\nend\n*after\nx\n";

TEST(ScenarioAnchor, KeepsLabelLineDistanceAndColumn) {
  Scanned s(kOld);
  const ScenarioAnchor a = anchorAt(s.text, s.labels, s.at("second"));
  // Distance counts lines down from the label's line, which is 0, and the column counts bytes:
  // "the line@ " puts "second" at 10.
  EXPECT_EQ(a, (ScenarioAnchor{"page2", true, "the line@ second\\", 3, 10}));
  // On the label's own line, and above every label.
  EXPECT_EQ(anchorAt(s.text, s.labels, s.at("*page2")), (ScenarioAnchor{"page2", true, "*page2", 0, 0}));
  // With no label above, the flag is false and the name empty, while line text and column are
  // still kept.
  Scanned top("; top\n*define\n");
  EXPECT_EQ(anchorAt(top.text, top.labels, 2), (ScenarioAnchor{"", false, "; top", 0, 2}));
}

TEST(ScenarioAnchor, IsFoundAgainAfterEdits) {
  Scanned before(kOld);
  struct Case {
    const char* edit;
    std::string text;
    const char* place;  // the mark at which the place is found, "" for the label's start
    bool lineFound;
  } cases[] = {
      {"nothing changed", kOld, "second", true},
      {"lines inserted above the label", "; new\n; lines\n" + kOld, "second", true},
      {"a label inserted above",
       "*define\ngame\n*start\n*inserted\nmov %1,1\nbg black,1\n*page2\nfirst@\nsame\\\nthe line@ second\\\nsame\\\nend\n"
       "*after\n",
       "second", true},
      {"a line inserted under the label, above the place",
       "*define\ngame\n*start\nbg black,1\n*page2\nnew\nfirst@\nsame\\\nthe line@ second\\\nsame\\\nend\n", "second",
       true},
      {"the line moved below its label's end: not under the label",
       "*define\ngame\n*start\nbg black,1\n*page2\nfirst@\nsame\\\nsame\\\nend\n*after\nthe line@ second\\\n",
       "first", false},
      {"the line deleted", "*define\ngame\n*start\nbg black,1\n*page2\nfirst@\nsame\\\nsame\\\nend\n*after\n", "first",
       false},
  };
  const ScenarioAnchor a = anchorAt(before.text, before.labels, before.at("second"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    Scanned after(c.text);
    std::optional<AnchorPlace> found = findAnchor(after.text, after.labels, a);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->lineFound, c.lineFound);
    // A found line gives its start plus the old column, hence "second" and not "the line".
    // Otherwise the place falls back to the text just after the label's line, "first", and not to
    // the line at the old distance 3.
    EXPECT_EQ(found->position, after.at(c.place));
  }
}

TEST(ScenarioAnchor, TakesTheDuplicateNearestTheOldDistance) {
  Scanned before(kOld);
  // "same\" stands at distances 2 and 4 under *page2.
  const int32_t second = static_cast<int32_t>(kOld.rfind("same"));
  const ScenarioAnchor a = anchorAt(before.text, before.labels, second);
  ASSERT_EQ(a.distance, 4);
  struct Case {
    const char* edit;
    std::string text;
    size_t nth;  // which "same" (0: the first) is found
  } cases[] = {
      {"unchanged", kOld, 1},
      {"the later one deleted", "*page2\nfirst@\nsame\\\nthe line@ second\\\nend\n", 0},
      {"three copies, one at distance 5", "*page2\nfirst@\nsame\\\nx\ny\nsame\\\nend\nsame\\\n", 1},
      {"two as near: the upper one", "*page2\nsame\\\nsame\\\nx\nx\nx\nsame\\\n", 1},
  };
  // The old distance is 4. Copies at 2, 5 and 7 give the one at 5, being 1 away; copies at 1, 2
  // and 6 tie at 2 away, and the upper, at 2, wins.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    Scanned after(c.text);
    std::optional<AnchorPlace> found = findAnchor(after.text, after.labels, a);
    ASSERT_TRUE(found.has_value());
    size_t want = 0;
    // Steps from hit to hit, starting each search one byte past the last; nth 1 takes two
    // searches.
    for (size_t i = 0; i <= c.nth; ++i) want = after.text.bytes.find("same", i == 0 ? 0 : want + 1);
    EXPECT_TRUE(found->lineFound);
    EXPECT_EQ(found->position, static_cast<int32_t>(want));
  }
}

TEST(ScenarioAnchor, AGoneLabelIsNamed) {
  Scanned before(kOld);
  // The anchored line still stands here, now under *start, but without its label it is not
  // searched for elsewhere.
  Scanned after("*define\ngame\n*start\nbg black,1\nfirst@\nthe line@ second\\\n");
  std::string why;
  EXPECT_FALSE(findAnchor(after.text, after.labels, anchorAt(before.text, before.labels, before.at("second")), &why));
  EXPECT_EQ(why, "label *page2 is gone");
}

TEST(ScenarioAnchor, TheHashFollowsEveryByte) {
  Scanned a(kOld), b(kOld), c(kOld + " ");
  EXPECT_EQ(scenarioHash(a.text), scenarioHash(b.text));
  EXPECT_NE(scenarioHash(a.text), scenarioHash(c.text));
}

// The scan that judges a new text reports what the engine's scan would, with the place it points at.
TEST(ScanLabelTable, ReportsWithoutEndingTheProgram) {
  struct Case {
    std::string text;
    const char* message;
    int32_t position;
  } cases[] = {
      {"*a\n*b\n*a  \nx\n", "ラベル*aの多重定義です。", 10},
      {"*" + std::string(260, 'n') + "\n", "", 256},
  };
  for (const Case& c : cases) {
    ScriptText t;
    t.assign(c.text);
    LabelTable labels(kMaxLabels);
    std::optional<LabelFault> fault = scanLabelTable(t, labels);
    ASSERT_TRUE(fault.has_value());
    if (*c.message) {
      EXPECT_EQ(sjisToUtf8(fault->message), c.message);
    }
    // The duplicate is reported past its name and blanks: the third line starts at 6, and "*a  "
    // ends at 10. The over-long name stops at 256, after the star and 255 letters.
    EXPECT_EQ(fault->position, c.position);
  }
}

}  // namespace
}  // namespace zorv::testing
