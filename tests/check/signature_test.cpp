// The operand kinds of the command rows, which the handlers read through: every row's signature reads
// a statement that uses the command correctly to its end, refuses statements that the command
// refuses, and its handler asks the cursor for exactly those operands, in that order (a handler that
// asks for another kind, or stops early, ends the run).
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>

#include "engine/host/command_table.h"
#include "engine/script/operands.h"
#include "engine/script/reader.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using engine::CommandRow;
using engine::engineCommands;
using engine::OperandKind;
using engine::OperandSeen;

// Each command word with operands that it accepts (after the word; UTF-8).
const std::multimap<std::string, std::string> kCorrectUses = {
    {"definereset", ""}, {"caption", "\"タイトル\""}, {"end", ""}, {"mov", "%1, -12"}, {"mov", "$2,\"abc\""},
    {"rnd", "%0,6"}, {"rnd2", "%0,1,6"}, {"getreg", "$0,\"Software\\x\",\"name\""},
    {"getini", "$0,\"a.ini\",\"s\",\"k\""}, {"add", "%0,%0"}, {"add", "$0, \"def\""}, {"sub", "%0,1"},
    {"inc", "%3"}, {"dec", "%%0"}, {"mul", "%0,2"}, {"div", "%0,2"}, {"mod", "%0,3"}, {"goto", "*start"},
    {"skip", "1"}, {"gosub", "\"*start\""}, {"return", ""}, {"len", "%0,\"ab\""}, {"cmp", "%0,\"a\",\"b\""},
    {"notif", "%0 == 1 && %1 <> 2"}, {"if", "%0>=1&%1!=2"}, {"if", "fchk \"a.bmp\""}, {"mesbox", "\"text\",\"title\""},
    {"intlimit", "5,0,10"}, {"versionstr", "\"a\",\"b\""}, {"stralias", "name,\"x\""}, {"numalias", "top, 12"},
    {"game", ""}, {"resettimer", ""}, {"waittimer", "100"}, {"gettimer", "%0"}, {"mousecursor", "off"},
    {"mousecursor", "\"arrow.cur\""}, {"menu_full", ""}, {"menu_click_page", ""}, {"menu_click_def", ""},
    {"menu_window", ""}, {"bw2a", "\"base\""}, {"windoweffect", "10,200"}, {"windoweffect", "1"},
    {"effectblank", "100"}, {"bgalia", "0,0,640,480"}, {"effect", "2,10,800"}, {"effect", "3,18,500,\"mask.bmp\""},
    {"effect", "4,1"}, {"transmode", "alpha"}, {"humanz", "120"}, {"underline", "470"}, {"quakex", "4,300"},
    {"quakey", "4,300"}, {"monocro", "#ff8000"}, {"monocro", "off"}, {"nega", "1"}, {"bg", "black,1"},
    {"bg", "#102030,2,300"}, {"bg", "\"title.bmp\",3,500,\"mask.bmp\""}, {"ld", "c,\":a;st.bmp\",1"}, {"ld", "x,1"},
    {"tal", "l,128,1"}, {"lsph", "3,\"a.bmp\",10,20"}, {"lsp", "0,\":l/3,90,0;rain.bmp\",0,0,128"},
    {"csp", "-1"}, {"vsp", "0,1"}, {"msp", "0,5,-5"}, {"msp", "0,5,-5,-16"}, {"cl", "a,1"}, {"print", "2"},
    {"mode_ext", ""}, {"automode_time", "1000"}, {"defaultspeed", "60,25,8"}, {"lookbackbutton", "\"a\",\"b\",\"c\",\"d\""},
    {"lookbackcolor", "#ffff00"}, {"clickstr", "\"。」\",1"}, {"defaultfont", "\"ＭＳ 明朝\""}, {"lookbackvoice", "\"p.wav\""},
    {"clickvoice", "\"c.wav\",\"p.wav\""}, {"linkcolor", "255,220,120"}, {"locate", "0,2"}, {"puttext", "\"文\""},
    {"autoclick", "0"}, {"br", ""}, {"trap", "*start"}, {"trap", "off"}, {"setcursor", "0,\"c.bmp\",4,4"},
    {"abssetcursor", "1,\"c.bmp\",600,440"}, {"textoff", ""}, {"texton", ""}, {"textclear", ""},
    {"textmode", "1"}, {"erasetextwindow", "1"}, {"delay", "500"}, {"wait", "500"}, {"textspeed", "20"},
    {"lookbackflush", ""}, {"click", ""}, {"clickpos", "%0,%1"},
    {"setwindow", "36,316,28,6,20,20,0,4,-1,1,1,#505070,20,300,620,466"},
    {"setwindow", "36,316,28,6,20,20,0,4,10,0,0,\"win.bmp\",0,300"}, {"soundpressplgin", "\"nbz.dll|NBZ\""},
    {"cdfadeout", "1000"}, {"spi", "\"ifpng.spi|PNG\""}, {"arc", "\"data.arc|arc.dll\""}, {"mp3", "\"a.mp3\""},
    {"mp3", "\"\""}, {"mp3loop", "\"a.mp3\""}, {"avi", "\"op.avi\",1"}, {"play", "\"*2\""}, {"play", "\"a.mid\""},
    {"playonce", "\"a.mid\""}, {"stop", ""}, {"wave", "\"a.wav\""}, {"wavestop", ""}, {"playstop", ""},
    {"waveloop", "\"a.wav\""}, {"savenumber", "12"}, {"savename", "\"s\",\"l\",\"p\""}, {"filelog", ""},
    {"killmenu", "3"}, {"selectcolor", "#ffffff,#aaaaaa"}, {"menuselectcolor", "#ffffff,#aaaaaa,#555599"},
    {"selectvoice", "\"a.wav\",\"b.wav\",\"c.wav\""},
    {"menuselectvoice", "\"1.wav\",\"2.wav\",\"3.wav\",\"4.wav\",\"5.wav\",\"6.wav\",\"7.wav\""}, {"globalon", ""},
    {"rlookback", ""}, {"roff", ""}, {"rmenu", "\"セーブ\",save,\"ロード\",load,\"終わり\",reset"},
    {"rmenu", "\"あ\",save,\n  $1,\"Reset\""}, {"menusetwindow", "18,18,2,2,1,1,"},
    {"menusetwindow", "18,18,2,2,1,1,#202020"}, {"menusetwindow", "18,18,2,2,1,1"},
    {"menusetwindow", "18,18,2,2,1,1,0"}, {"menusetwindow", "18,18,2,2,1,1,\"none\""},
    {"inputstr", "$0,\"名前\",16,1"}, {"inputstr", "$0,\"名前\",16,1,300,100,200,20"}, {"inputnum", "%0,\"数\""},
    {"rmode", "0"}, {"systemcall", "lookback"}, {"systemcall", "\"load\""}, {"select", "\"はい\",*start,\"いいえ\",*start"},
    {"select", "\"はい\",*start,\n  \"いいえ\",*start"}, {"selgosub", "\"a\",*start"},
    {"selnum", "%0,\"a\",\"b\",\"c\""}, {"btndef", "\"btn.bmp\""}, {"btn", "1,10,10,100,30,0,0"}, {"btnwait", "%0"},
    {"btnwait2", "%0"}, {"tbtnwait", "%0"},
};

// Statements whose operands the command refuses, and the kind of report.
const std::multimap<std::string, std::string> kWrongUses = {
    {"mov", "5,3"},        {"mov", "%0"},           {"inc", "$0"},       {"goto", "start"},
    {"lsp", "0,\"a\",1"},  {"bg", "#12345g,1"},     {"trap", "often"},   {"systemcall", "quit"},
    {"setwindow", "1,2"},  {"select", "\"a\",\"b\""}, {"if", "%0 ! 1"},  {"caption", "12"},
    {"transmode", "blue"}, {"numalias", "12,3"},   {"rmenu", "\"a\",quit"}, {"ld", "c,1"},
    {"menusetwindow", "18,18,2,2,1"},
};

// Every statement under test is loaded below these two labels, so operands such as *start and
// *define name labels that exist. They take 15 bytes, which fixes where the statement's word
// begins.
constexpr std::string_view kLabels = "*define\n*start\n";

struct Read {
  Outcome outcome;
  int32_t end = 0;      // where the reading stopped
  int32_t lineEnd = 0;  // the end of the statement's last line
  bool allRead = false;  // the handler asked for every operand of its row
  // Filled in reading order when the signature does the reading; it stays empty when the handler
  // does, since a handler reports no operands.
  std::vector<OperandSeen> seen;
};

// Loads the statement below two labels and reads its operands, from just behind the word, either as
// a tool reads them or with the handler, stopped once the cursor has handed it its last operand.
Read readStatement(ScriptHarness& h, const std::string& word, const std::string& operands, bool handler,
                   std::string_view stringVariable3 = {}) {
  h.load(std::string(kLabels) + word + " " + operands + "\n");
  h.engine().script.vars.setStr(3, stringVariable3);
  const std::string& bytes = h.script().text.bytes;
  const int32_t start = static_cast<int32_t>(kLabels.size() + word.size());
  Read r;
  r.lineEnd = static_cast<int32_t>(bytes.find('\n', bytes.size() - 2));
  h.script().position = start;
  h.script().block = engineCommands().find(word, engine::Block::Game) ? engine::Block::Game : engine::Block::Define;
  const CommandRow* row = engineCommands().find(word, h.script().block);
  engine::OperandWatch watch;
  watch.seen = [&](const OperandSeen& o) { r.seen.push_back(o); };
  watch.stopWhenRead = handler;
  r.outcome = h.attempt([&] {
    try {
      if (handler) {
        engine::Operands op(h.engine(), *row, &watch);
        row->handler(h.engine(), op);
      } else {
        engine::readOperands(h.engine(), *row, watch);
      }
    } catch (const engine::OperandsRead& done) {
      r.allRead = true;
      h.script().position = done.position;
    }
  });
  r.end = h.script().position;
  return r;
}

// Compares the command table and the correct uses in both directions, so a new command without a
// use fails here, as does a use whose word has left the table.
TEST(Signatures, EveryRowIsWellFormedAndHasACorrectUse) {
  std::set<std::string> words;
  for (const CommandRow& row : engineCommands().rows) {
    words.insert(std::string(row.word));
    EXPECT_EQ(engine::signatureProblem(row.operands), std::nullopt) << row.word << ": " << row.operands;
    // One use per word is enough, also for a word that has a row in each block, because the uses
    // are keyed by word alone.
    EXPECT_TRUE(kCorrectUses.count(std::string(row.word))) << row.word << " has no correct use to be read";
  }
  for (const auto& [word, use] : kCorrectUses) EXPECT_TRUE(words.count(word)) << word << " is no command";
}

TEST(Signatures, ReadACorrectUseToItsEnd) {
  ScriptHarness h;
  for (const auto& [word, use] : kCorrectUses) {
    const Read r = readStatement(h, word, sjis(use), false);
    EXPECT_FALSE(r.outcome.ended) << word << " " << use << ": " << r.outcome.message;
    // Blanks behind the last operand do not count as unread. For "end" without operands the blank
    // is at 18 and the newline at 19, so a reading that stops at 18 still passes. The statement's
    // own newline stops the loop.
    int32_t end = r.end;
    while (h.script().text.bytes[static_cast<size_t>(end)] == ' ') ++end;
    // Stopping short is a failure even without a report: a signature that left the last comma of
    // "18,18,2,2,1,1," unread would be caught here.
    EXPECT_EQ(end, r.lineEnd) << word << " " << use << " stopped at "
                              << h.script().text.bytes.substr(static_cast<size_t>(r.end));
  }
}

TEST(Signatures, RefuseWhatTheCommandRefuses) {
  ScriptHarness h;
  for (const auto& [word, use] : kWrongUses) {
    const Read r = readStatement(h, word, sjis(use), false);
    // Only the fact of a report is checked, not its wording. A signature that merely stops early,
    // without a report, fails.
    EXPECT_TRUE(r.outcome.ended) << word << " " << use << " was read without a report";
  }
}

// Every use of every row, run through its handler up to the moment the cursor has handed over the
// last operand (before the handler's first effect that follows its reading): the handler asks for
// exactly what the row states, and the reading ends where a tool's reading ends.
TEST(Signatures, EveryHandlerReadsWhatItsRowStates) {
  size_t compared = 0;
  std::set<std::string> words;
  for (const auto& [word, use] : kCorrectUses) {
    ScriptHarness bySignature, byHandler;
    const Read s = readStatement(bySignature, word, sjis(use), false);
    const Read r = readStatement(byHandler, word, sjis(use), true);
    EXPECT_TRUE(r.allRead) << word << " " << use << ": " << r.outcome.message;
    EXPECT_EQ(s.end, r.end) << word << " " << use;
    EXPECT_EQ(s.seen.size(), r.seen.size()) << word << " " << use;
    if (r.allRead && s.end == r.end) {
      ++compared;
      words.insert(word);
    }
  }
  std::cout << "compared " << compared << " uses of " << words.size() << " command words with their handlers\n";
  EXPECT_EQ(compared, kCorrectUses.size());
  EXPECT_EQ(words.size(), engineCommands().rows.size());
}

// A handler and its row that disagree end the run in the syntax-error box naming the word: a read of
// another kind, a decision the row has not got, or a handler that stops before the row's end.
void readsString(engine::Engine&, engine::Operands& op) {
  engine::OperandText text;
  op.string(text);
}
void readsNothing(engine::Engine&, engine::Operands&) {}
void readsOptional(engine::Engine&, engine::Operands& op) {
  op.number();
  op.optional();
}

TEST(Signatures, TheCursorRefusesAHandlerThatDisagreesWithItsRow) {
  struct Case {
    CommandRow row;
    std::string operands;
  };
  const Case cases[] = {
      {{"probe", engine::Group::Common, readsString, "n"}, "12"},
      {{"probe", engine::Group::Common, readsNothing, "n"}, "12"},
      {{"probe", engine::Group::Common, readsOptional, "n,n"}, "1,2"},
  };
  for (const Case& c : cases) {
    ScriptHarness h;
    h.load(std::string(kLabels) + "probe " + c.operands + "\n");
    h.script().position = static_cast<int32_t>(kLabels.size() + 5);
    const Outcome o = h.attempt([&] {
      engine::Operands op(h.engine(), c.row);
      c.row.handler(h.engine(), op);
      op.finish();
    });
    EXPECT_TRUE(o.ended) << c.row.operands;
    EXPECT_EQ(o.title, "構文エラー") << c.row.operands;
    EXPECT_NE(o.message.find("probe"), std::string::npos) << o.message;
  }
}

// Checks what the callback is told about each operand: its kind, its text and whether it came from
// a variable.
TEST(Signatures, TellWhatTheOperandsAre) {
  ScriptHarness h;
  const Read bg = readStatement(h, "bg", sjis("\"title.bmp\",3,500,\"mask.bmp\""), false);
  // Numbers are reported like any other operand, so the mask picture is at index 3, behind the two
  // numbers.
  ASSERT_EQ(bg.seen.size(), 4u);
  EXPECT_EQ(bg.seen[0].kind, OperandKind::Image);
  EXPECT_EQ(bg.seen[0].text, "title.bmp");
  EXPECT_EQ(bg.seen[3].kind, OperandKind::Image);
  EXPECT_EQ(bg.seen[3].text, "mask.bmp");
  // The label comes out of $3, which is given "*start" for this reading, so the operand is valid
  // although the script itself does not spell the label out.
  const Read go = readStatement(h, "gosub", sjis("$3"), false, "*start");
  ASSERT_EQ(go.seen.size(), 1u);
  EXPECT_TRUE(go.seen[0].fromVariable);
  // Texts and labels alternate, which puts the labels at indexes 1 and 3. A label's text is
  // reported without its asterisk: *define arrives as "define".
  const Read sel = readStatement(h, "select", sjis("\"a\",*start,\"b\",*define"), false);
  ASSERT_EQ(sel.seen.size(), 4u);
  EXPECT_EQ(sel.seen[1].kind, OperandKind::Label);
  EXPECT_EQ(sel.seen[3].text, "define");
}

}  // namespace
}  // namespace zorv::testing
