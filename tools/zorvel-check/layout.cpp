#include "common/sjis.h"
#include "engine/script/operands.h"
#include "engine/text/text_window.h"
#include "engine/text/window_geometry.h"
#include "tools/zorvel-check/walk.h"

namespace zorv::check {

using namespace zorv::engine;

// The line laid out in the window as the drawer lays it out; the overflow the drawer would report
// is reported here, and the page starts afresh after it.
void Checker::layOut(std::string_view line, int32_t start) {
  TextWindow& w = e_.text.window.edit();
  if (!clampWindowArea(w)) return;
  try {
    layoutLine(e_, line, pages_);
  } catch (const Refusal& r) {
    std::string message = sjisToUtf8(r.text);
    if (w.cursorRow >= w.lines) {
      message += " (the page needs more than the window's " + std::to_string(w.lines) + " rows)";
    } else {
      message += " (row " + std::to_string(w.cursorRow + 1) + ", column " + std::to_string(w.cursorCol + 1) + ")";
    }
    overflow(start, std::move(message));
    w.cursorCol = w.cursorRow = 0;
  }
}

// One overflow a line: a line that overflows in more than one window is reported for the first.
void Checker::overflow(int32_t start, std::string message) {
  if (!overflowAt_.insert(start).second) return;
  if (relayout_ && windowId_ >= 0) {
    const LineMap::Place at = map_->at(windowId_);
    message += " in the window that " + std::to_string(at.file) + ".txt:" + std::to_string(at.line) + " sets up";
  } else if (relayout_) {
    message += " in the window the game starts with";
  }
  pending_.push_back({start, Severity::Error, std::move(message)});
}

// The text a statement's step puts into the window, and the line break after it.
void Checker::laidOutStep(const StaticStep& step, int32_t start) {
  if (step.layOut) layOut(*step.layOut, start);
  if (!step.newLine) return;
  try {
    newLine(e_);
  } catch (const Refusal& r) {
    overflow(start, sjisToUtf8(r.text));
    homeCursor(e_.text.window.edit());
  }
}

// The sections that jumps reach with another window than the one in force above them in the text
// are laid out again in each of those windows (from the window's first cell, up to the section's
// end or its first statement that sets up a window).
void Checker::relayOutOtherWindows() {
  const std::vector<std::vector<int>> edges = flow_->edges();
  const size_t n = sectionStart_.size();
  if (edges.size() != n) return;
  constexpr size_t kMostWindows = 4;  // tried for one section; more would only repeat the same faults
  std::vector<std::set<int32_t>> entry(n);
  std::vector<int> todo;
  for (const char* root : {"define", "start"}) {
    const int r = flow_->sectionOf(root);
    if (r >= 0 && entry[static_cast<size_t>(r)].insert(-1).second) todo.push_back(r);
  }
  while (!todo.empty()) {
    const size_t from = static_cast<size_t>(todo.back());
    todo.pop_back();
    const std::set<int32_t> out = lastSet_[from] ? std::set<int32_t>{*lastSet_[from]} : entry[from];
    for (int to : edges[from]) {
      std::set<int32_t>& into = entry[static_cast<size_t>(to)];
      bool grew = false;
      for (int32_t id : out) {
        if (into.size() < kMostWindows && into.insert(id).second) grew = true;
      }
      if (grew) todo.push_back(to);
    }
  }
  const TextWindow linear = *e_.text.window;
  const int32_t linearId = windowId_;
  relayout_ = true;
  for (size_t k = 0; k < n; ++k) {
    for (int32_t id : entry[k]) {
      if (id == linearEntry_[k]) continue;
      TextWindow& w = e_.text.window.edit();
      w = windows_[id];
      homeCursor(w);
      // The define block's settings hold for every window.
      w.clickStr = linear.clickStr;
      w.clickStrLines = linear.clickStrLines;
      windowId_ = id;
      stopRelayout_ = false;
      e_.script.block = Block::Game;
      walkStatements(sectionStart_[k], k + 1 < n ? sectionStart_[k + 1] : e_.script.text.end);
    }
  }
  relayout_ = stopRelayout_ = false;
  e_.text.window.edit() = linear;
  windowId_ = linearId;
}

// A statement of a section laid out again: only what moves the text matters, up to a statement that
// sets up a window (from which on the first layout holds).
void Checker::commandLaidOut(std::string_view word, int32_t start) {
  const CommandRow* row = e_.commands->find(word, Block::Game);
  if (!row) return toLineEnd();
  std::vector<OperandSeen> operands;
  OperandWatch watch;
  watch.onlyWrittenValues = true;
  watch.seen = [&](const OperandSeen& o) { operands.push_back(o); };
  readOperands(e_, *row, watch);
  if (!row->step) return;
  const TextWindow before = *e_.text.window;
  StaticStep step;
  try {
    step = stepOf(*row, operands);
  } catch (const Refusal&) {
    // Reported by the first layout already.
  }
  if (step.newWindow) {
    e_.text.window.edit() = before;
    stopRelayout_ = true;
    return;
  }
  laidOutStep(step, start);
}

}  // namespace zorv::check
