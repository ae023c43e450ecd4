#include "tools/zorvel-check/checker.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/graphics_texts.h"
#include "engine/graphics/image_tag.h"
#include "engine/host/command_table.h"
#include "engine/script/label_table.h"
#include "engine/script/operand_signature.h"
#include "engine/script/reader.h"
#include "engine/script/scenario_keys.h"
#include "engine/script/script_text.h"
#include "engine/script/script_texts.h"
#include "engine/script/statement_loop.h"
#include "engine/text/line_layout.h"
#include "engine/text/text_texts.h"
#include "engine/text/text_window.h"
#include "platform/game_files.h"
#include "platform/headless/headless_platform.h"
#include "tools/zorvel-check/flow.h"
#include "tools/zorvel-check/line_map.h"
#include "tools/zorvel-check/named_files.h"
#include "tools/zorvel-check/text_lint.h"

namespace zorv::check {

using namespace zorv::engine;

int Report::errors() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [](const Finding& f) { return f.severity == Severity::Error; }));
}
int Report::warnings() const { return static_cast<int>(findings.size()) - errors(); }

namespace {

// What the error box would have shown; thrown in its place so that the check goes on after it.
struct Refusal {
  std::string title, text;
};
[[noreturn]] void refuse(Engine&, std::string_view title, std::string_view text) {
  throw Refusal{std::string(title), std::string(text)};
}

// Numbers written out that a command refuses: the word, the operand (counted from 0 among all its
// operands), the range it must lie in (or only 0 refused), and the engine's own message.
struct ValueRule {
  std::string_view word;
  size_t operand;
  int64_t lowest, highest;
  std::string_view message;
  bool onlyZero = false;
};
constexpr ValueRule kValueRules[] = {
    {"effect", 0, 2, kEffectSlots - 1, gfxtext::kEffectSlotRange},
    {"humanz", 0, 0, 255, gfxtext::kHumanzOutOfRange},
    {"setcursor", 0, 0, 1, texttext::kBadCursorSlot},
    {"abssetcursor", 0, 0, 1, texttext::kBadCursorSlot},
    {"setwindow", 2, 0, INT32_MAX, texttext::kBadWindowSize},
    {"setwindow", 3, 0, INT32_MAX, texttext::kBadWindowSize},
    {"div", 1, 0, 0, scripttext::kDivideByZero, true},
    {"mod", 1, 0, 0, scripttext::kModuloByZero, true},
    {"rnd", 1, 0, 0, scripttext::kRndByZero, true},
};

// At most this many duplicate labels are reported; each costs one more scan of the labels.
constexpr int kMaxDuplicateReports = 200;

bool isTokenStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

class Checker {
 public:
  Checker(Engine& e, Report& report, std::string folder) : e_(e), report_(report), folder_(std::move(folder)) {}

  void run() {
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

  void rootMissing(const char* label, int32_t position) {
    add(position, Severity::Error, sjisToUtf8(formatMessage(scripttext::kNoSuchLabel.data(), label)));
  }

  void add(int32_t position, Severity severity, std::string message) {
    if (relayout_) return;  // a second layout of a part of the text reports only its overflows
    pending_.push_back({position, severity, std::move(message)});
  }

 private:
  // The engine's own label scan. A duplicate label stops it, as it stops the engine; the duplicate is
  // reported, its line made a comment (a jump would never reach it: the first of a name wins), and
  // the scan runs again, so that every duplicate is found and the rest of the check sees one table.
  void scanLabelTable() {
    ScriptState& s = e_.script;
    for (int reports = 0;; ++reports) {
      try {
        scanLabels(e_);
        return;
      } catch (const Refusal& r) {
        const int32_t at = s.position;
        add(at, Severity::Error, sjisToUtf8(r.text));
        if (s.labels.full() || reports == kMaxDuplicateReports) return;
        // The label line's `*`: the scan stood just behind the name.
        int32_t star = at;
        while (star > 0 && s.text.bytes[static_cast<size_t>(star)] != '*') --star;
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
  void walkStatements(int32_t begin, int32_t end) {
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

  void toLineEnd() {
    ScriptState& s = e_.script;
    const char* p = s.text.data();
    while (s.position < s.text.end && p[s.position] != '\n') ++s.position;
  }

  void labelLine() {
    ScriptState& s = e_.script;
    const char* p = s.text.data();
    const int32_t start = s.position;
    OperandText name;
    readLabelOperand(e_, name);
    if (!relayout_) {
      // A label that the text above does not run into is reached by jumps, mostly after a choice,
      // which empties the window: its text is laid out from the window's first cell.
      if (!flow_->fallsThrough()) e_.text.window.edit().cursorCol = e_.text.window.edit().cursorRow = 0;
      flow_->enterLabel(name.view(), start);
      labelStarts_.emplace_back(std::string(name.view()), start);
      sectionStart_.push_back(start);
      linearEntry_.push_back(windowId_);
      lastSet_.push_back(std::nullopt);
    }
    if (name.view() == "define") s.block = Block::Define;
    while (p[s.position] == ' ' || p[s.position] == '\t') ++s.position;
  }

  void displayLine(int32_t start, bool& linkOpen) {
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
    lintDisplayLine(line.view(), start, linkOpen, problems);
    for (TextProblem& t : problems) add(t.position, t.severity, std::move(t.message));
    layOut(line.view(), start);
  }

  // The line laid out in the window as the drawer lays it out; the overflow the drawer would report
  // is reported here, and the page starts afresh after it.
  void layOut(std::string_view line, int32_t start) {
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
  void overflow(int32_t start, std::string message) {
    if (!overflowAt_.insert(start).second) return;
    if (relayout_ && windowId_ >= 0) {
      const LineMap::Place at = map_->at(windowId_);
      message += " in the window that " + std::to_string(at.file) + ".txt:" + std::to_string(at.line) + " sets up";
    } else if (relayout_) {
      message += " in the window the game starts with";
    }
    pending_.push_back({start, Severity::Error, std::move(message)});
  }

  // The sections that jumps reach with another window than the one in force above them in the text
  // are laid out again in each of those windows (from the window's first cell, up to the section's
  // end or its first `setwindow`).
  void relayOutOtherWindows() {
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
        e_.text.window.edit() = windows_[id];
        e_.text.window.edit().cursorCol = e_.text.window.edit().cursorRow = 0;
        // The define block's settings hold for every window.
        e_.text.window.edit().clickStr = linear.clickStr;
        e_.text.window.edit().clickStrLines = linear.clickStrLines;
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

  // A statement of a section laid out again: only what moves the text matters, up to a `setwindow`
  // (from which on the first layout holds).
  void commandLaidOut(std::string_view word, int32_t start) {
    const CommandRow* row = e_.commands->find(word, Block::Game);
    if (!row) return toLineEnd();
    std::vector<OperandSeen> operands;
    readBySignature(e_, row->operands, [&](const OperandSeen& o) { operands.push_back(o); });
    if (word == "setwindow") {
      stopRelayout_ = true;
      return;
    }
    windowCommand(word, operands, start);
  }

  // What the commands that move the text cursor or change the window do to the layout of later lines.
  void windowCommand(std::string_view word, const std::vector<OperandSeen>& ops, int32_t start) {
    TextWindow& w = e_.text.window.edit();
    const auto number = [&](size_t i) { return i < ops.size() ? ops[i].number : 0; };
    if (word == "setwindow" && ops.size() >= 12) {
      w.originX = number(0);
      w.originY = number(1);
      w.columns = number(2);
      w.lines = number(3);
      w.fontW = number(4);
      w.fontH = number(5);
      w.pitchX = w.fontW + number(6);
      w.pitchY = w.fontH + number(7);
      if (ops[11].kind == OperandKind::Colour) {
        w.x1 = number(12);
        w.y1 = number(13);
        w.x2 = number(14);
        w.y2 = number(15);
      } else {
        // A window picture: the window is its first cell. A picture that cannot be read here (another
        // format, a name in a variable) lets the window reach the screen's corner.
        w.x1 = number(12);
        w.y1 = number(13);
        w.x2 = kScreenWidth - 1;
        w.y2 = kScreenHeight - 1;
        if (auto size = ops[11].fromVariable ? std::nullopt
                                             : pictureCellSize(ops[11].text, folder_, e_.graphics.defaultTransMode)) {
          w.x2 = w.x1 + size->first - 1;
          w.y2 = w.y1 + size->second - 1;
        }
      }
      w.cursorCol = w.cursorRow = 0;
    } else if (word == "transmode" && ops.size() == 1) {
      const std::string& mode = ops[0].text;
      e_.graphics.defaultTransMode = mode == "alpha" ? TransMode::Alpha : mode == "copy" ? TransMode::Copy : TransMode::LeftUp;
    } else if (word == "clickstr" && ops.size() == 2) {
      w.clickStr = ops[0].text;
      w.clickStrLines = ops[1].number;
    } else if (word == "textclear" || word == "select" || word == "selgosub" || word == "selnum") {
      w.cursorCol = w.cursorRow = 0;
    } else if (word == "locate" && ops.size() == 2) {
      w.cursorCol = ops[0].number;
      w.cursorRow = ops[1].number;
    } else if (word == "textmode" && ops.size() == 1) {
      w.textMode = ops[0].number;
    } else if (word == "br") {
      layOut("", start);
      try {
        newLine(e_);
      } catch (const Refusal& r) {
        overflow(start, sjisToUtf8(r.text));
        w.cursorCol = w.cursorRow = 0;
      }
    } else if (word == "puttext" && ops.size() == 1 && !ops[0].fromVariable) {
      layOut(ops[0].text, start);
    } else if (word == "texton") {
      layOut("", start);
    }
  }

  void command(std::string_view word, int32_t start, bool& conditional) {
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
    std::string aliasName;
    std::vector<OperandSeen> operands;
    readBySignature(e_, row->operands, [&](const OperandSeen& o) {
      operands.push_back(o);
      operand(word, o, aliasName, conditional);
    });
    refusedValues(word, operands);
    windowCommand(word, operands, start);
    if (word == "setwindow") {
      windowId_ = start;
      windows_[start] = *e_.text.window;
      if (!lastSet_.empty()) lastSet_.back() = start;
    }
    if (word == "numalias" || word == "stralias") defineAlias(word, aliasName, start);
    if (word == "if" || word == "notif") conditional = true;
    if (word == "game" && s.block == Block::Define) {
      s.block = Block::Game;
      if (!gameAt_) gameAt_ = start;
    }
    if (!conditional && Flow::endsFlow(word)) flow_->blockFallThrough();
  }

  // The values a command refuses, where the scenario writes them out.
  void refusedValues(std::string_view word, const std::vector<OperandSeen>& ops) {
    const char* p = e_.script.text.data();
    for (const ValueRule& rule : kValueRules) {
      if (rule.word != word || rule.operand >= ops.size()) continue;
      const OperandSeen& o = ops[rule.operand];
      const char c = p[o.start];
      if (o.kind != OperandKind::Number && o.kind != OperandKind::EffectKind) continue;
      if (!(c == '-' || c == '+' || (c >= '0' && c <= '9'))) continue;  // a variable or an alias
      const bool refused = rule.onlyZero ? o.number == 0 : (o.number < rule.lowest || o.number > rule.highest);
      if (refused) add(o.start, Severity::Error, sjisToUtf8(rule.message));
    }
  }

  void operand(std::string_view word, const OperandSeen& o, std::string& aliasName, bool conditional) {
    const char* p = e_.script.text.data();
    switch (o.kind) {
      case OperandKind::Label:
        if ((word == "select" || word == "selgosub") && !o.fromVariable) {
          choiceStarts_.push_back({sjisToUtf8(lastString_), asciiLower(o.text, false), o.start});
        }
        if (o.fromVariable) {
          flow_->variableJump();
        } else if (!e_.script.labels.find(asciiLower(o.text, false))) {
          add(o.start, Severity::Error, sjisToUtf8(formatMessage(scripttext::kNoSuchLabel.data(), o.text.c_str())));
        } else {
          flow_->jump(asciiLower(o.text, false));
        }
        return;
      case OperandKind::Name:
        aliasName = o.text;
        pendingAliasValue_.clear();
        return;
      case OperandKind::String:
        if (!o.text.empty() && o.text[0] == '*' && !o.fromVariable) flow_->labelNamedInString(asciiLower(o.text.substr(1), false));
        pendingAliasValue_ = o.text;
        lastString_ = o.text;
        return;
      case OperandKind::Number:
        pendingAliasNumber_ = o.number;
        if (word == "skip" && (p[o.start] == '-' || p[o.start] == '+' || (p[o.start] >= '0' && p[o.start] <= '9'))) {
          skipTarget(o.number, conditional);
        }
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

  void defineAlias(std::string_view word, const std::string& name, int32_t start) {
    ScriptState& s = e_.script;
    if (word == "numalias") {
      if (s.numAliases.find(name)) {
        add(start, Severity::Error, sjisToUtf8(formatMessage(scripttext::kDuplicateNumAlias.data(), name.c_str())));
      } else if (!s.numAliases.full()) {
        s.numAliases.add(name, pendingAliasNumber_);
      }
    } else {
      if (s.strAliases.find(name)) {
        add(start, Severity::Error, sjisToUtf8(formatMessage(scripttext::kDuplicateStrAlias.data(), name.c_str())));
      } else if (!s.strAliases.full()) {
        s.strAliases.add(name, pendingAliasValue_);
      }
    }
  }

  // `skip` with a number written out: where it lands, as the command counts lines, or past an end.
  void skipTarget(int32_t n, bool conditional) {
    ScriptState& s = e_.script;
    const char* p = s.text.data();
    int32_t at = s.position;
    bool outside = false;
    if (n > 0) {
      for (int32_t k = 0; k < n && !outside; ++k) {
        while (at < s.text.end && p[at] != '\n') ++at;
        if (at >= s.text.end) outside = true;
        ++at;
      }
    } else if (n < 0) {
      if (p[at] == '\n') --at;
      const int64_t passes = 1 - static_cast<int64_t>(n);
      for (int64_t k = 0; k < passes; ++k) {
        while (at >= 0 && p[at] != '\n') --at;
        if (at < 0) {
          outside = k + 1 < passes;
          break;
        }
        --at;
      }
      at = at < 0 ? 0 : at + 2;
    }
    if (outside) {
      add(s.position, Severity::Error, sjisToUtf8(scripttext::kSkipOutside));
      return;
    }
    if (n != 0) flow_->skipTo(at, conditional);
  }

  void namedFile(const OperandSeen& o) {
    if (std::optional<TextProblem> p = files_.check(o)) add(p->position, p->severity, std::move(p->message));
  }

  void lintFiles() {
    const ScriptText& t = e_.script.text;
    std::vector<TextProblem> problems;
    for (const LineMap::Span& f : map_->files()) {
      lintEncoding(std::string_view(t.data() + f.begin, static_cast<size_t>(f.end - f.begin)), f.begin, problems);
    }
    for (TextProblem& p : problems) add(p.position, p.severity, std::move(p.message));
  }

  void reportFlow() {
    const Flow::Result r = flow_->solve(e_.script.text);
    for (const Flow::Unreached& u : r.unreached) {
      add(u.position, Severity::Warning, "the label *" + sjisToUtf8(u.name) + " is never reached from *start");
    }
    if (r.runsOffTheEnd) add(e_.script.text.end, Severity::Error, sjisToUtf8(scripttext::kEndOfText));
    report_.labels = static_cast<int>(e_.script.labels.size());
    report_.unknownLabels = r.unknown;
  }

  Place placeOf(int32_t position) const {
    const LineMap::Place at = map_->at(position);
    return {e_.script.text.fromArchive ? archiveName_ : std::to_string(at.file) + ".txt", at.file, at.line};
  }

  void finish() {
    for (int32_t start : statementStarts_) {
      Place p = placeOf(start);
      if (report_.statementLines.empty() || report_.statementLines.back().fileNumber != p.fileNumber ||
          report_.statementLines.back().line != p.line) {
        report_.statementLines.push_back(std::move(p));
      }
    }
    for (const auto& [name, start] : labelStarts_) report_.labelLines.emplace_back(name, placeOf(start));
    for (const ChoiceStart& c : choiceStarts_) report_.choiceItems.push_back({c.text, c.label, placeOf(c.start)});
    const bool archive = e_.script.text.fromArchive;
    for (const TextProblem& p : pending_) {
      const LineMap::Place place = map_->at(p.position);
      Finding f;
      f.fileNumber = place.file;
      f.file = archive ? archiveName_ : std::to_string(place.file) + ".txt";
      f.line = place.line;
      f.severity = p.severity;
      f.message = p.message;
      report_.findings.push_back(std::move(f));
    }
    std::stable_sort(report_.findings.begin(), report_.findings.end(), [](const Finding& a, const Finding& b) {
      return a.fileNumber != b.fileNumber ? a.fileNumber < b.fileNumber : a.line < b.line;
    });
  }

 public:
  std::string archiveName_;

 private:
  Engine& e_;
  Report& report_;
  std::string folder_;
  std::unique_ptr<LineMap> map_;
  std::unique_ptr<Flow> flow_;
  std::vector<TextProblem> pending_;
  struct PageSink : LineSink {
    explicit PageSink(Revised<TextWindow>& window) : w(window) {}
    void cell(uint8_t, uint8_t, int32_t, int32_t) override {}
    bool clickWait(int32_t, int32_t) override { return true; }
    bool pageWait(int32_t, int32_t) override {
      TextWindow& edited = w.edit();
      edited.cursorCol = edited.cursorRow = 0;
      return true;
    }
    void timedWait(int32_t, bool) override {}
    void linkStart(int32_t, int32_t, int32_t) override {}
    void linkEnd(int32_t) override {}
    Revised<TextWindow>& w;
  } pages_{e_.text.window};
  NamedFiles files_{e_, folder_};
  std::string pendingAliasValue_;
  std::string lastString_;
  // The windows `setwindow` sets up, by the position of the statement (-1: the one the game starts
  // with), the one in force, and for each section where it starts, the window in force above it in
  // the text and the last window it sets up itself.
  std::map<int32_t, TextWindow> windows_;
  int32_t windowId_ = -1;
  std::vector<int32_t> sectionStart_, linearEntry_;
  std::vector<std::optional<int32_t>> lastSet_;
  bool relayout_ = false, stopRelayout_ = false;
  std::set<int32_t> overflowAt_;  // the last string operand read: a choice item's text before its label
  std::vector<int32_t> statementStarts_;
  std::vector<std::pair<std::string, int32_t>> labelStarts_;
  struct ChoiceStart {
    std::string text, label;
    int32_t start;
  };
  std::vector<ChoiceStart> choiceStarts_;
  int32_t pendingAliasNumber_ = 0;
  std::optional<int32_t> gameAt_;  // the define block's first `game`, which jumps to *start
};

}  // namespace

std::optional<Report> checkGame(const std::string& folder, std::string* why) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    if (why) *why = "no such folder: " + folder;
    return std::nullopt;
  }
  platform::HeadlessSetup setup;
  std::unique_ptr<platform::Platform> headless = platform::createHeadlessPlatform(setup, why);
  if (!headless) return std::nullopt;
  auto engine = std::make_unique<Engine>(*headless);
  engine->commands = &engineCommands();
  engine->hooks.showError.standIn("zorvel-check", refuse);

  // The engine finds the files a script names in its current folder, archives among them.
  const std::filesystem::path before = std::filesystem::current_path(ec);
  std::filesystem::current_path(folder, ec);
  if (ec) {
    if (why) *why = "cannot enter " + folder + ": " + ec.message();
    return std::nullopt;
  }
  struct Back {
    const std::filesystem::path& to;
    ~Back() {
      std::error_code ignored;
      std::filesystem::current_path(to, ignored);
    }
  } back{before};
  Report report;
  Checker checker(*engine, report, ".");
  if (!loadScenario(".", engine->script.text)) {
    Finding f;
    f.file = "0.txt";
    f.message = sjisToUtf8(scripttext::kScenarioTooLong);
    report.findings.push_back(f);
    return report;
  }
  if (engine->script.text.end == 0 && !engine->script.text.fromArchive &&
      !std::filesystem::exists("0.txt")) {
    if (why) *why = "no scenario in " + folder + " (0.txt, zorv_sec.dat or zorvmain.dat)";
    return std::nullopt;
  }
  if (engine->script.text.fromArchive) {
    checker.archiveName_ = std::filesystem::exists(kFiveByteArchiveName)
                               ? kFiveByteArchiveName
                               : kOneByteArchiveName;
  }
  checker.run();
  return report;
}

}  // namespace zorv::check
