// The facts that zorvel-check and the engine share through the command rows: what the window commands
// do to the window, which sound names are CD tracks, and the counts the engine refuses. Each case runs
// in the engine and through what the checker calls (the row's operand cursor and step), and both must
// come out the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/static_step.h"
#include "engine/host/command_table.h"
#include "engine/script/operands.h"
#include "engine/text/line_layout.h"
#include "engine/system/button_state.h"
#include "engine/system/system_menu_state.h"
#include "engine/text/text_window.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"
#include "tools/zorvel-check/checker.h"
#include "tools/zorvel-check/named_files.h"

namespace zorv::testing {
namespace {

using engine::OperandSeen;
using engine::TextWindow;

struct NoDrawing : engine::LineSink {
  void cell(uint8_t, uint8_t, int32_t, int32_t) override {}
  bool clickWait(int32_t, int32_t) override { return true; }
  bool pageWait(int32_t, int32_t) override { return true; }
  void timedWait(int32_t, bool) override {}
  void linkStart(int32_t, int32_t, int32_t) override {}
  void linkEnd(int32_t) override {}
};

// What the checker's walk does with one statement of the game block (UTF-8): its operands read by the
// row, its step applied, the text the step lays out laid out, on an engine that has run `before`.
TextWindow stepped(const std::string& before, const std::string& statement) {
  ScriptHarness h;
  engine::Engine& e = h.engine();
  h.run("*define\n" + before + "game\n*start\nend\n");
  const std::string word = statement.substr(0, statement.find(' '));
  h.load("*define\n*start\n" + statement + "\n");
  e.script.position = static_cast<int32_t>(std::string("*define\n*start\n").size() + word.size());
  const engine::CommandRow* row = engine::engineCommands().find(word, engine::Block::Game);
  EXPECT_NE(row, nullptr) << word;
  if (!row) return {};
  std::vector<OperandSeen> ops;
  engine::OperandWatch watch;
  watch.onlyWrittenValues = true;
  watch.seen = [&](const OperandSeen& o) { ops.push_back(o); };
  engine::StaticStep step;
  step.pictureCell = [&](const std::string& tag) {
    return check::pictureCellSize(tag, ".", e.graphics.defaultTransMode);
  };
  const Outcome o = h.attempt([&] {
    engine::readOperands(e, *row, watch);
    EXPECT_NE(row->step, nullptr) << word << " tells a reader of the scenario nothing";
    if (row->step) row->step(e, ops, step);
    NoDrawing sink;
    if (step.layOut && engine::clampWindowArea(e.text.window.edit())) engine::layoutLine(e, *step.layOut, sink);
    if (step.newLine) engine::newLine(e);
  });
  EXPECT_FALSE(o.ended) << statement << ": " << o.message;
  return *e.text.window;
}

// The same statement run by the engine (choices answered by the tape's first item).
TextWindow ran(const std::string& before, const std::string& statement) {
  ScriptHarness h("sleep 100\nkey down down\nsleep 100\nchar enter", 1000);
  const Outcome o = h.run("*define\n" + before + "game\n*start\n" + statement + "\n*next\nend\n");
  EXPECT_TRUE(o.ended) << statement;
  EXPECT_EQ(o.message, "") << statement;
  return *h.engine().text.window;
}

TEST(SharedRules, TheWindowCommandsMoveTheWindowAsTheEngineDoes) {
  GameFolder game;
  engine::Surface frame;
  frame.create(150, 100);
  game.addPicture("frame.bmp", frame);
  game.addPicture("strip.bmp", frame);
  struct Case {
    std::string before;  // in the define block
    std::string statement;
  } cases[] = {
      {"", "setwindow 10,20,12,3,20,22,2,4,0,1,0,#000000,5,6,600,400"},
      {"", "setwindow 10,20,12,3,20,22,2,4,0,1,0,\"frame.bmp\",5,6"},
      {"transmode alpha\n", "setwindow 10,20,12,3,20,22,2,4,0,1,0,\":a;strip.bmp\",5,6"},
      {"", "locate 3,2"},
      {"clickstr \"。\",2\n", "locate 1,1"},
      {"", "textmode 0"},
      {"", "puttext \"あいう\""},
      {"", "texton"},
      {"", "br"},
      {"", "textclear"},
      {"", "select \"a\",*next,\"b\",*next"},
      {"", "selgosub \"a\",*next"},
      {"", "selnum %0,\"a\",\"b\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // Compared as the text is laid out in them: with their corners on the screen.
    TextWindow s = stepped(c.before, c.statement);
    TextWindow r = ran(c.before, c.statement);
    EXPECT_EQ(engine::clampWindowArea(s), engine::clampWindowArea(r));
    EXPECT_EQ(s.originX, r.originX);
    EXPECT_EQ(s.originY, r.originY);
    EXPECT_EQ(s.columns, r.columns);
    EXPECT_EQ(s.lines, r.lines);
    EXPECT_EQ(s.fontW, r.fontW);
    EXPECT_EQ(s.fontH, r.fontH);
    EXPECT_EQ(s.pitchX, r.pitchX);
    EXPECT_EQ(s.pitchY, r.pitchY);
    EXPECT_EQ(s.x1, r.x1);
    EXPECT_EQ(s.y1, r.y1);
    EXPECT_EQ(s.x2, r.x2);
    EXPECT_EQ(s.y2, r.y2);
    EXPECT_EQ(s.cursorCol, r.cursorCol);
    EXPECT_EQ(s.cursorRow, r.cursorRow);
    EXPECT_EQ(s.textMode, r.textMode);
    EXPECT_EQ(s.clickStr, r.clickStr);
    EXPECT_EQ(s.clickStrLines, r.clickStrLines);
  }
}

// `play "*2"` is a CD track for both; `play "*x"`, `"*"` and `"x*2"` are files for both: the checker
// looks for the file, the engine plays no CD.
TEST(SharedRules, ACdTrackIsAStarAndADigitForBoth) {
  struct Case {
    const char* name;
    bool track;
  } cases[] = {{"*2", true}, {"*02", true}, {"*x", false}, {"*", false}, {"x*2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder game;
    game.write("cd/track02.wav", std::vector<uint8_t>(64, 0));
    const std::string scenario = "*define\ngame\n*start\nplay \"" + std::string(c.name) + "\"\nend\n";
    game.write("0.txt", sjis(scenario));
    std::optional<check::Report> report = check::checkGame(game.path(), nullptr);
    ASSERT_TRUE(report);
    bool fileMissing = false;
    for (const check::Finding& f : report->findings) fileMissing |= f.message.find("is not in the game folder") != std::string::npos;
    EXPECT_EQ(fileMissing, !c.track);

    ScriptHarness h;
    h.run(scenario);
    bool cd = false;
    for (const std::string& line : h.lines("sound")) cd |= line.rfind("cd\tplay", 0) == 0;
    EXPECT_EQ(cd, c.track);
  }
}

std::string items(const char* word, int n) {
  std::string text = std::string(word) + " ";
  if (std::string(word) == "selnum") text += "%0,";
  for (int i = 0; i < n; ++i) {
    text += (i ? "," : "") + std::string("\"i") + std::to_string(i) + "\"";
    if (std::string(word) != "selnum") text += ",*start";
  }
  return text + "\n";
}

std::string registrations(const char* word, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    text += std::string(word) + " \"" + (std::string(word) == "arc" ? "a" + std::to_string(i) + ".arc|x.dll" : "x.dll|E" + std::to_string(i)) + "\"\n";
  }
  return text;
}

std::string menu(size_t n) {
  std::string text = "rmenu ";
  for (size_t i = 0; i < n; ++i) text += (i ? ",\"m" : "\"m") + std::to_string(i) + "\",save";
  return text + "\n";
}

std::string buttons(int n) {
  std::string text = "btndef \"\"\n";
  for (int i = 0; i < n; ++i) text += "btn " + std::to_string(i + 1) + ",0,0,10,10,0,0\n";
  return text;
}

// One more than the engine takes is refused by both with the engine's message, at the same line; as
// many as it takes pass both.
TEST(SharedRules, TheCountsTheEngineRefusesTheCheckerReports) {
  struct Case {
    std::string define, game;  // the fault, and its twin with one fewer
    std::string twinDefine, twinGame;
    const char* message;
  };
  std::vector<Case> cases;
  for (const char* word : {"select", "selgosub", "selnum"}) {
    cases.push_back({"", items(word, 51), "", items(word, 50), "選択肢は50個までです。"});
  }
  cases.push_back({menu(engine::kRightMenuSlots + 1), "", menu(engine::kRightMenuSlots), "", "選択肢は50個までです。"});
  for (const char* word : {"spi", "arc"}) {
    cases.push_back({registrations(word, 51), "", registrations(word, 50), "", "SPI設定が多すぎます。"});
  }
  cases.push_back({registrations("soundpressplgin", 51), "", registrations("soundpressplgin", 50), "",
                   "Sound press plug-in設定が多すぎます。"});
  cases.push_back({"", buttons(engine::kButtonSlots + 1), "", buttons(engine::kButtonSlots), "btnで定義できるボタンは256個までです。"});
  for (const Case& c : cases) {
    const std::string fault = "*define\n" + c.define + "game\n*start\n" + c.game + "end\n";
    const std::string twin = "*define\n" + c.twinDefine + "game\n*start\n" + c.twinGame + "end\n";
    SCOPED_TRACE(fault.substr(0, 60));
    GameFolder game;
    game.write("0.txt", sjis(fault));
    std::optional<check::Report> report = check::checkGame(game.path(), nullptr);
    ASSERT_TRUE(report);
    int line = 0;
    for (const check::Finding& f : report->findings) {
      if (f.severity == check::Severity::Error && f.message == c.message) line = f.line;
    }
    EXPECT_NE(line, 0) << "the checker did not say " << c.message;

    ScriptHarness h("sleep 100\nchar enter", 1000);
    const Outcome o = h.run(fault);
    EXPECT_EQ(o.message, c.message);
    EXPECT_NE(o.text.find("0.txt line:" + std::to_string(line)), std::string::npos) << o.text;

    game.write("0.txt", sjis(twin));
    report = check::checkGame(game.path(), nullptr);
    ASSERT_TRUE(report);
    for (const check::Finding& f : report->findings) {
      EXPECT_NE(f.message, c.message) << "the twin with as many as the engine takes";
    }
  }
}

}  // namespace
}  // namespace zorv::testing
