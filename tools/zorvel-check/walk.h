// The checker's walk over one scenario, as the engine reads it: every statement in text order through
// the rows' operand cursor and the rows' steps (walk.cpp), its display lines laid out in the message
// windows the flow can bring to them (layout.cpp), and what it found gathered into the report
// (report.cpp). No command runs; what a command does that the walk needs, its row tells.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/commands.h"
#include "engine/core/engine.h"
#include "engine/core/static_step.h"
#include "engine/text/line_layout.h"
#include "tools/zorvel-check/checker.h"
#include "tools/zorvel-check/flow.h"
#include "tools/zorvel-check/line_map.h"
#include "tools/zorvel-check/named_files.h"
#include "tools/zorvel-check/text_lint.h"

namespace zorv::check {

// What the error box would have shown; thrown in its place so that the check goes on after it.
struct Refusal {
  std::string title, text;
};
[[noreturn]] void refuse(engine::Engine&, std::string_view title, std::string_view text);

class Checker {
 public:
  Checker(engine::Engine& e, Report& report, std::string folder)
      : e_(e), report_(report), folder_(std::move(folder)) {}

  void run();
  std::string archiveName_;

 private:
  // walk.cpp
  void scanLabelTable();
  void walkStatements(int32_t begin, int32_t end);
  void toLineEnd();
  void labelLine();
  void displayLine(int32_t start, bool& linkOpen);
  void command(std::string_view word, int32_t start, bool& conditional);
  void operand(const engine::OperandSeen& o);
  engine::StaticStep stepOf(const engine::CommandRow& row, std::span<const engine::OperandSeen> ops);

  // layout.cpp
  void layOut(std::string_view line, int32_t start);
  void overflow(int32_t start, std::string message);
  void relayOutOtherWindows();
  void commandLaidOut(std::string_view word, int32_t start);
  void laidOutStep(const engine::StaticStep& step, int32_t start);

  // report.cpp
  void add(int32_t position, Severity severity, std::string message);
  bool inUtf8File(int32_t position) const;
  void rootMissing(const char* label, int32_t position);
  void namedFile(const engine::OperandSeen& o);
  void lintFiles();
  void reportFlow();
  Place placeOf(int32_t position) const;
  int extentAt(int32_t position) const;
  void finish();

  engine::Engine& e_;
  Report& report_;
  std::string folder_;
  std::unique_ptr<LineMap> map_;
  std::unique_ptr<Flow> flow_;
  std::vector<TextProblem> pending_;
  std::vector<LineMap::Span> utf8Files_;  // files found to be UTF-8: their one finding says so
  struct PageSink : engine::LineSink {
    explicit PageSink(engine::Revised<engine::TextWindow>& window) : w(window) {}
    void cell(uint8_t, uint8_t, int32_t, int32_t) override {}
    bool clickWait(int32_t, int32_t) override { return true; }
    bool pageWait(int32_t, int32_t) override {
      engine::TextWindow& edited = w.edit();
      edited.cursorCol = edited.cursorRow = 0;
      return true;
    }
    void timedWait(int32_t, bool) override {}
    void linkStart(int32_t, int32_t, int32_t) override {}
    void linkEnd(int32_t) override {}
    engine::Revised<engine::TextWindow>& w;
  } pages_{e_.text.window};
  NamedFiles files_{e_, folder_};
  // The windows `setwindow` sets up, by the position of the statement (-1: the one the game starts
  // with), the one in force, and for each section where it starts, the window in force above it in
  // the text and the last window it sets up itself.
  std::map<int32_t, engine::TextWindow> windows_;
  int32_t windowId_ = -1;
  std::vector<int32_t> sectionStart_, linearEntry_;
  std::vector<std::optional<int32_t>> lastSet_;
  bool relayout_ = false, stopRelayout_ = false;
  std::set<int32_t> overflowAt_;  // the lines reported as overflowing already
  std::vector<int32_t> statementStarts_;
  std::vector<std::pair<std::string, int32_t>> labelStarts_;
  std::vector<engine::StaticStep::Choice> choiceStarts_;
  std::vector<std::pair<std::string, int32_t>> labelUses_;
  std::vector<std::pair<int32_t, LineLink>> linkStarts_;  // the display line's start, its link
  std::optional<int32_t> gameAt_;  // the define block's first `game`, which jumps to *start
};

}  // namespace zorv::check
