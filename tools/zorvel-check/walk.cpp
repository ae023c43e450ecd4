#include "tools/zorvel-check/walk.h"

#include "common/sjis.h"
#include "engine/core/error_box.h"
#include "engine/script/label_table.h"
#include "engine/script/operands.h"
#include "engine/script/reader.h"
#include "engine/script/script_texts.h"
#include "engine/script/statement_loop.h"
#include "engine/text/window_geometry.h"

namespace zorv::check {

using namespace zorv::engine;

namespace {

// At most this many duplicate labels are reported; each costs one more scan of the labels.
constexpr int kMaxDuplicateReports = 200;

bool isTokenStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

}  // namespace

void refuse(Engine&, std::string_view title, std::string_view text) {
  throw Refusal{std::string(title), std::string(text)};
}

void Checker::run() {
  scanLabelTable();
  map_ = std::make_unique<LineMap>(e_.script.text);
  flow_ = std::make_unique<Flow>(e_.script.labels);
  // The engine's first jumps, each named where the engine stands when it makes it: the define block's
  // where the label scan ended, the game block's at the define block's `game`.
  if (!e_.script.labels.find("define")) rootMissing("define", e_.script.position);
  windows_[-1] = *e_.text.window;
  walkStatements(0, e_.script.text.end);
  if (!e_.script.labels.find("start")) rootMissing("start", gameAt_.value_or(0));
  relayOutOtherWindows();
  lintFiles();
  reportFlow();
  finish();
}

// The engine's own label scan. A duplicate label stops it, as it stops the engine; the duplicate is
// reported, its line made a comment (a jump would never reach it: the first of a name wins), and
// the scan runs again, so that every duplicate is found and the rest of the check sees one table.
void Checker::scanLabelTable() {
  ScriptState& s = e_.script;
  for (int reports = 0;; ++reports) {
    try {
      scanLabels(e_);
      return;
    } catch (const Refusal& r) {
      const int32_t at = s.position;
      // The label line's `*`: the scan stood just behind the name.
      int32_t star = at;
      while (star > 0 && s.text.bytes[static_cast<size_t>(star)] != '*') --star;
      // Named at its `*`, so that an editor marks the label itself.
      const bool sameLine = s.text.bytes.find('\n', static_cast<size_t>(star)) >= static_cast<size_t>(at);
      add(sameLine ? star : at, Severity::Error, sjisToUtf8(r.text));
      if (s.labels.full() || reports == kMaxDuplicateReports) return;
      std::string bytes = s.text.bytes;
      bytes[static_cast<size_t>(star)] = ';';
      const auto fileEnds = s.text.fileEnds;
      const bool archive = s.text.fromArchive;
      s.text.assign(std::move(bytes), archive);
      s.text.fileEnds = fileEnds;
    }
  }
}

// Every statement in text order, read the way the statement loop reads it, with the block the flow
// is in: the game block until the label `define`, the define block from there to `game`.
void Checker::walkStatements(int32_t begin, int32_t end) {
  ScriptState& s = e_.script;
  const char* p = s.text.data();
  int32_t& pos = s.position;
  pos = begin;
  if (!relayout_) s.block = Block::Game;
  bool conditional = false;  // an `if` or `notif` earlier on this line
  bool linkOpen = false;
  while (pos < end && !stopRelayout_) {
    const char c = p[pos];
    if (c == ' ' || c == '\t' || c == ':') {
      ++pos;
    } else if (c == '\n') {
      ++pos;
      conditional = false;
    } else if (c == ';') {
      toLineEnd();
    } else if (c == '*') {
      labelLine();
    } else if (isTokenStart(c)) {
      const int32_t start = pos;
      if (!relayout_) statementStarts_.push_back(start);
      try {
        OperandText word;
        readToken(e_, word);
        relayout_ ? commandLaidOut(word.view(), start) : command(word.view(), start, conditional);
      } catch (const Refusal& r) {
        add(pos, Severity::Error, sjisToUtf8(r.text));
        toLineEnd();
      }
    } else {
      if (!relayout_) statementStarts_.push_back(pos);
      displayLine(pos, linkOpen);
    }
  }
}

void Checker::toLineEnd() {
  ScriptState& s = e_.script;
  const char* p = s.text.data();
  while (s.position < s.text.end && p[s.position] != '\n') ++s.position;
}

void Checker::labelLine() {
  ScriptState& s = e_.script;
  const char* p = s.text.data();
  const int32_t start = s.position;
  OperandText name;
  readLabelOperand(e_, name);
  if (!relayout_) {
    // A label that the text above does not run into is reached by jumps, mostly after a choice,
    // which empties the window: its text is laid out from the window's first cell.
    if (!flow_->fallsThrough()) homeCursor(e_.text.window.edit());
    flow_->enterLabel(name.view(), start);
    labelStarts_.emplace_back(std::string(name.view()), start);
    sectionStart_.push_back(start);
    linearEntry_.push_back(windowId_);
    lastSet_.push_back(std::nullopt);
  }
  if (name.view() == "define") s.block = Block::Define;
  while (p[s.position] == ' ' || p[s.position] == '\t') ++s.position;
}

void Checker::displayLine(int32_t start, bool& linkOpen) {
  ScriptState& s = e_.script;
  if (s.block == Block::Define) {
    add(start, Severity::Error, sjisToUtf8(scripttext::kTextInDefine));
    return toLineEnd();
  }
  DisplayLine line;
  try {
    expandDisplayLine(e_, line);
  } catch (const Refusal& r) {
    add(s.position, Severity::Error, sjisToUtf8(r.text));
    return toLineEnd();
  }
  if (relayout_) return layOut(line.view(), start);
  std::vector<TextProblem> problems;
  std::vector<LineLink> links;
  lintDisplayLine(line.view(), start, linkOpen, problems, &links);
  for (TextProblem& t : problems) add(t.position, t.severity, std::move(t.message));
  for (LineLink& l : links) linkStarts_.emplace_back(start, std::move(l));
  layOut(line.view(), start);
}

// The row's step for the operands just read, with the pictures sized as the walk can size them.
StaticStep Checker::stepOf(const CommandRow& row, std::span<const OperandSeen> ops) {
  StaticStep step;
  step.pictureCell = [this](const std::string& tag) -> std::optional<std::pair<int32_t, int32_t>> {
    return pictureCellSize(tag, folder_, e_.graphics.defaultTransMode);
  };
  if (row.step) row.step(e_, ops, step);
  return step;
}

void Checker::command(std::string_view word, int32_t start, bool& conditional) {
  ScriptState& s = e_.script;
  const Block other = s.block == Block::Define ? Block::Game : Block::Define;
  const CommandRow* row = e_.commands->find(word, s.block);
  if (!row) {
    std::string message = sjisToUtf8(formatMessage(scripttext::kUnknownCommand.data(), std::string(word).c_str()));
    if (e_.commands->find(word, other)) {
      message += other == Block::Define ? " (a command of the *define block)" : " (a command of the game block)";
    }
    add(start, Severity::Error, std::move(message));
    return toLineEnd();
  }
  std::vector<OperandSeen> operands;
  OperandWatch watch;
  watch.onlyWrittenValues = true;
  watch.seen = [&](const OperandSeen& o) {
    operands.push_back(o);
    operand(o);
  };
  readOperands(e_, *row, watch);
  const bool conditions = !operands.empty() && operands.front().kind == OperandKind::Conditions;
  const StaticStep step = stepOf(*row, operands);
  laidOutStep(step, start);
  if (step.newWindow) {
    windowId_ = start;
    windows_[start] = *e_.text.window;
    if (!lastSet_.empty()) lastSet_.back() = start;
  }
  for (const StaticStep::Choice& c : step.choices) choiceStarts_.push_back(c);
  if (step.landsAt) flow_->skipTo(*step.landsAt, conditional);
  // The end of the define block: the engine goes on at *start.
  if (s.endOfDefine) {
    s.endOfDefine = false;
    if (s.block == Block::Define) {
      s.block = Block::Game;
      if (!gameAt_) gameAt_ = start;
    }
  }
  if (conditions) conditional = true;
  if (!conditional && row->endsFlow) flow_->blockFallThrough();
}

void Checker::operand(const OperandSeen& o) {
  switch (o.kind) {
    case OperandKind::Label:
      if (!o.fromVariable) labelUses_.push_back({asciiLower(o.text, false), o.start});
      if (o.fromVariable) {
        flow_->variableJump();
      } else if (!e_.script.labels.find(asciiLower(o.text, false))) {
        add(o.start, Severity::Error, sjisToUtf8(formatMessage(scripttext::kNoSuchLabel.data(), o.text.c_str())));
      } else {
        flow_->jump(asciiLower(o.text, false));
      }
      return;
    case OperandKind::String:
      if (!o.text.empty() && o.text[0] == '*' && !o.fromVariable) flow_->labelNamedInString(asciiLower(o.text.substr(1), false));
      return;
    case OperandKind::Image:
    case OperandKind::Sound:
    case OperandKind::Movie:
    case OperandKind::Cursor:
    case OperandKind::Plugin:
    case OperandKind::Archive:
      if (!o.fromVariable) namedFile(o);
      return;
    default:
      return;
  }
}

}  // namespace zorv::check
