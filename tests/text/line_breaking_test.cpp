// Where the drawer breaks lines and where it waits, read from what it records: the history holds each
// drawn character, a line feed at each new line and a backslash at each page end; the click sounds
// (short WAVE files the mixer plays, a transcript line each) tell click waits ("c") from page waits
// ("p"). Every wait ends by autoclick.
#include <gtest/gtest.h>

#include "engine/text/text_window.h"
#include "tests/media/sound_fixtures.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

// A game whose window has `columns` x `lines` cells, draws at speed 0 and, with autoclick, ends every
// wait at once.
std::string game(int columns, int lines, const std::string& define, const std::string& body, bool autoclick = true) {
  return "*define\nclickvoice \"c.wav\",\"p.wav\"\n" + define + "game\n*start\n" + (autoclick ? "autoclick 1\n" : "") +
         "setwindow 8,16," +
         std::to_string(columns) + "," + std::to_string(lines) + ",26,26,0,2,0,1,1,#999999,0,0,639,479\n" + body +
         "\nend\n";
}

std::string sounds(ScriptHarness& h) {
  std::string out;
  for (const std::string& line : h.lines("sound"))
    if (line.find("\tplay\t") != std::string::npos) out += line.find("\tc.wav\t") != std::string::npos ? "c" : "p";
  return out;
}

struct BreakCase {
  const char* name;
  int columns, lines;
  const char* define;
  const char* body;
  const char* history;  // the history afterwards; \n a new line, \\ a page end
  const char* waits;
  const char* tape = nullptr;  // instead of autoclick, which page-at-a-time reading excludes
};

const BreakCase kBreaks[] = {
    // The ordinary wrap: the line is full after its fifth character.
    {"wrap", 5, 16, "", "あいうえおか", "あいうえお\nか\n", ""},
    // 。 may not start a line: the character before it moves down with it.
    {"full stop never starts a line", 5, 16, "", "あいうえお。", "あいうえ\nお。\n", ""},
    // 「 may not end a line, and 」 may not start one: the three move down together.
    {"open bracket never ends a line", 5, 16, "", "あいうえ「お」", "あいうえ\n「お」\n", ""},
    {"slash continues the line", 10, 16, "", "あいう/\nえお", "あいうえお\n", ""},
    {"two half-width letters fill one cell", 10, 16, "", "あab い", "あabい\n", ""},
    {"a lone half-width letter is dropped", 10, 16, "", "あいa\nう", "あい\nう\n", ""},
    {"br and locate", 10, 16, "", "あ\nbr\nい/\nlocate 0,3\nう", "あ\n\nいう\n", ""},
    {"clickstr waits after the last of a run", 10, 16, "clickstr \"。」\",0\n", "あ。」い。", "あ。」い。\n", "cc"},
    {"clickstr ignores characters not in it", 10, 16, "clickstr \"。\",0\n", "あ、い", "あ、い\n", ""},
    {"no clickstr wait before a wait of the text", 10, 16, "clickstr \"。\",0\n", "あ。@い", "あ。い\n", "c"},
    {"underscore skips one clickstr wait", 10, 16, "clickstr \"。\",0\n", "あ_。い。", "あ。い。\n", "c"},
    // On the last clickStrLines lines the inserted wait is a page wait, which clears the page.
    {"clickstr lines give page waits", 10, 3, "clickstr \"。\",1\n", "あ。\nlocate 0,2\nい。う", "あ。\nい。\\う\n", "cp"},
    {"page wait clears the page", 10, 2, "", "あ\\\nい\\\nう", "あ\\い\\う\n", "pp"},
    {"page at a time passes click waits over", 10, 16, "", "menu_click_page\nあ@い\\う", "あい\\う\n", "p", "sleep 1000\nclick 1 1\n"},
};

class LineBreaking : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
    for (const char* name : {"c.wav", "p.wav"}) folder_.write(name, waveBytes({}, 441, sine(880, 44100)));
  }
  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
  GameFolder folder_;
};

TEST_F(LineBreaking, Table) {
  for (const BreakCase& c : kBreaks) {
    SCOPED_TRACE(c.name);
    ScriptHarness h(c.tape ? c.tape : "");
    Outcome o = h.run(game(c.columns, c.lines, c.define, c.body, c.tape == nullptr));
    EXPECT_EQ(o.message, "");
    EXPECT_EQ(utf8(h.engine().text.lookback.text()), c.history);
    EXPECT_EQ(sounds(h), c.waits);
  }
}

TEST_F(LineBreaking, Errors) {
  struct Case {
    const char* name;
    int columns, lines;
    const char* body;
    const char* title;
    const char* message;
  } cases[] = {
      // The wrap after the last cell of the last line overflows the page, even before a page wait.
      {"page overflow", 3, 2, "あいう\nかきく\\", "エラー", "文字が枠をはみ出してしまいました。"},
      {"br past the last line", 3, 2, "br\nbr", "エラー", "文字が枠をはみ出してしまいました。"},
      {"cell outside the window", 20, 16, "setwindow 8,16,20,16,26,26,0,2,0,1,1,#999999,0,0,100,479\nあいうえ", "エラー！",
       "文字がウィンドウからはみ出ました"},
      {"text while textmode is off", 10, 16, "textmode 0\nあ", "エラー！", "textmodeが非表示設定なのに文字を書こうとしました。"},
      {"slash inside a line", 10, 16, "あ/い", "エラー", "表示文中の、/の次は改行文字でなければなりません。"},
      {"negative columns", 10, 16, "setwindow 8,16,-1,16,26,26,0,2,0,1,1,#999999,0,0,639,479", "エラー",
       "setwindowの縦横文字数指定が間違っています。"},
      // Geometry whose sums would overflow the layout (and draw outside the screen) is refused as given.
      {"origin near INT_MAX", 10, 16, "setwindow 2147483640,16,23,16,26,26,0,2,20,1,1,#999999,0,0,639,479\nあ",
       "エラー", "setwindowの値が範囲外です：x 2147483640 is outside -32767..32767"},
      {"huge font", 10, 16, "setwindow 8,16,10,16,26,2147483647,0,2,0,1,1,#999999,0,0,639,479", "エラー",
       "setwindowの値が範囲外です：font height 2147483647 is outside 0..480"},
      {"spacing that overflows the pitch", 10, 16, "setwindow 8,16,10,16,26,26,2147483647,2,0,1,1,#999999,0,0,639,479",
       "エラー", "setwindowの値が範囲外です：pitch x 2147483673 is outside -32767..32767"},
      {"too many lines", 10, 16, "setwindow 8,16,10,1001,26,26,0,2,0,1,1,#999999,0,0,639,479", "エラー",
       "setwindowの値が範囲外です：lines 1001 is outside 0..1000"},
      {"far corner", 10, 16, "setwindow 8,16,10,16,26,26,0,2,0,1,1,#999999,0,0,639,-2147483647", "エラー",
       "setwindowの値が範囲外です：y2 -2147483647 is outside -32767..32767"},
      // A window turned inside out has no cell: its click waits would not wait.
      {"inverted window", 10, 16, "setwindow 8,16,10,16,26,26,0,2,0,1,1,#999999,639,0,0,479", "エラー",
       "setwindowの値が範囲外です：x1 639 is right of x2 0"},
      {"cursor far off", 10, 16, "setcursor 0,\"c.bmp\",0,-2147483648", "エラー",
       "setcursorの値が範囲外です：cursor offset y -2147483648 is outside -32767..32767"},
      {"window effect of 24 days", 10, 16, "windoweffect 10,2147483647", "エラー",
       "windoweffectの値が範囲外です：duration 2147483647 is above 60000"},
      // `locate` puts the cursor outside the window, where its next cell is refused, but not far off.
      {"cursor located far off", 10, 16, "locate 32767,-32767\nあ", "エラー！", "文字がウィンドウからはみ出ました"},
      {"cursor located near INT_MAX", 10, 16, "locate 0,2147483647\nあ", "エラー",
       "locateの値が範囲外です：row 2147483647 is outside -32767..32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptHarness h;
    Outcome o = h.run(game(c.columns, c.lines, "", c.body));
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.title, c.title);
    EXPECT_EQ(o.message, c.message);
  }
}

}  // namespace
}  // namespace zorv::testing

namespace zorv::testing {
namespace {

// Links record where their text lies; past the table's 256 entries they are drawn but not kept, and a
// `>` with no link open changes nothing.
TEST_F(LineBreaking, LinksRecordTheirText) {
  ScriptHarness h;
  std::string many;
  for (int i = 0; i < 300; ++i) many += "<" + std::to_string(i) + "あ>\ntextclear\n";
  Outcome o = h.run(game(10, 16, "", "い>う<7えお>か\n" + many + "<9き"));
  EXPECT_EQ(o.message, "");
  const TextState& t = h.engine().text;
  EXPECT_EQ(t.linkCount, kLinkSlots);
  // The first: 7 from the third cell to the fifth (pitch 26 from x 8), on the first line.
  EXPECT_EQ(t.links[0].number, 7);
  EXPECT_EQ(t.links[0].startX, 8 + 2 * 26);
  EXPECT_EQ(t.links[0].endX, 8 + 4 * 26);
  EXPECT_EQ(t.links[0].y, 16);
  EXPECT_EQ(t.links[255].number, 254);
  EXPECT_TRUE(t.linkOpen);  // the last link never closed
}

}  // namespace
}  // namespace zorv::testing
