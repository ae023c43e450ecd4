#include "engine/script/statement_loop.h"

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/label_table.h"
#include "engine/script/operands.h"
#include "engine/script/read_lines.h"
#include "engine/script/reader.h"
#include "engine/script/script_texts.h"
#include "engine/script/warp.h"

namespace zorv::engine {

namespace {

// The shipped texts of the version box.
constexpr std::string_view kVersionLine1 = "Zorvel Version 1.23";
constexpr std::string_view kVersionLine2 = "Copyright (C) the Zorvel developers";

inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// Steps over what lies between statements: blanks, line ends and `:` separators, comments (`;` to the
// line end) and label lines (`*`, to the line end: statements after a label run only after a jump).
int32_t skipBetweenStatements(const char* p, int32_t pos) {
  for (;;) {
    char c = p[pos];
    if (c == ' ' || c == '\t' || c == '\n' || c == ':') {
      ++pos;
    } else if (c == ';' || c == '*') {
      while (p[pos] != '\n' && p[pos] != '\0') ++pos;
    } else {
      return pos;
    }
  }
}

// A script that runs on without waiting still ends at a signal: its Destroy is taken here (the script
// reads no other input between its waits).
void yieldProcessor(Engine& e) {
  ScriptState& s = e.script;
  s.untilYield = kStatementsPerYield;
  e.platform.clock().sleep(0);
  platform::Message m;
  if (e.platform.queue().takeNow(m, platform::kindBit(platform::MsgKind::Destroy))) e.platform.queue().dispatch(m);
  if (s.statementLimit != 0) {
    if (s.statementLimit <= kStatementsPerYield) throw StatementLimit{};
    s.statementLimit -= kStatementsPerYield;
  }
}

// While `trap` is on, a click (a waiting left-button release, or the clicked flag) jumps to its label.
bool trapTest(Engine& e) {
  ScriptState& s = e.script;
  bool hit = e.reader.clicked;
  if (hit) {
    e.reader.clicked = false;
  } else {
    platform::Message m;
    hit = e.platform.queue().peek(m, platform::kindBit(platform::MsgKind::LButtonUp));
  }
  if (!hit) return false;
  std::string label = std::move(s.trapLabel);
  s.trapLabel.clear();
  jumpToLabel(e, label);
  return true;
}

void displayLine(Engine& e) {
  if (e.script.block == Block::Define) errorBox(e, title::kDefineBlock, scripttext::kTextInDefine);
  if (e.hooks.atPageTop.call(e)) {
    // A request to go back that no text wait of the last page took is not kept for this one.
    e.reader.backAsked = 0;
    runHooks(e, e.hooks.pageBegins);
  }
  noteDisplayLine(e);
  DisplayLine line;
  expandDisplayLine(e, line);
  e.hooks.showText.call(e, line.view());
  if (e.script.resetRequested) reset(e);
}

// Coverage: the flags follow the text, which a `definereset` loads again (the same text, or the
// files as they are now: a changed text keeps the flags of the offsets it shares).
void noteStatementRun(ScriptState& s) {
  if (s.statementsRun.size() != static_cast<size_t>(s.text.size()) + 1) s.statementsRun.resize(static_cast<size_t>(s.text.size()) + 1);
  s.statementsRun[static_cast<size_t>(s.position)] = true;
}

// The row of a command word valid in `block`; an unknown word, or one of the other block, ends the
// program.
const CommandRow& rowOf(Engine& e, const OperandText& word, Block block) {
  const CommandRow* row = e.commands->find(word.view(), block);
  if (!row) errorBox(e, title::kSyntax, formatMessage(scripttext::kUnknownCommand.data(), word.c_str()));
  return *row;
}

// Reads the command word at the ScriptPosition and finds its row, which the cache then knows for
// that position. While a reset is pending the word is not looked up (nullptr): the reset runs instead.
const CommandRow* readCommand(Engine& e, OperandText& word, Block block) {
  ScriptState& s = e.script;
  const int32_t start = s.position;
  readToken(e, word);
  if (s.resetRequested) return nullptr;
  const CommandRow* row = &rowOf(e, word, block);
  s.statementCache.remember(s.text.data(), s.text.size(), start, s.position, block, e.commands, row);
  return row;
}

// The row's handler with the cursor over the row's operands; a handler that returns has read them all.
void runRow(Engine& e, const CommandRow& row) {
  Operands operands(e, row);
  row.handler(e, operands);
  operands.finish();
}

}  // namespace

void runBlock(Engine& e, Block block) {
  ScriptState& s = e.script;
  const EngineHooks& hooks = e.hooks;
  s.block = block;
  if (block == Block::Define) {
    s.trapLabel.clear();
    s.endOfDefine = false;
    jumpToLabel(e, "define");
  }
  OperandText word;
  for (;;) {
    s.position = skipBetweenStatements(s.text.data(), s.position);
    if (s.restart) return;
    if (--s.untilYield == 0) yieldProcessor(e);
    if (!s.trapLabel.empty() && trapTest(e)) continue;
    // The page-top copy that saves write is taken on the reader's pages only, the warp's last one
    // (where it arrives) included.
    if (e.reader.warping) [[unlikely]] warpStep(e);
    if (block == Block::Game && !e.reader.warping && hooks.atPageTop.call(e)) takeSnapshot(e);

    if (!s.coverageFile.empty()) noteStatementRun(s);
    char c = s.text.data()[s.position];
    if (c == '\0') errorBox(e, title::kScript, scripttext::kEndOfText);
    if (!isLetter(c)) {
      displayLine(e);
      continue;
    }
    int32_t after;
    const CommandRow* row = s.statementCache.find(s.text.data(), s.text.size(), s.position, block, e.commands, after);
    if (row)
      s.position = after;
    else
      row = readCommand(e, word, block);
    if (s.resetRequested)
      reset(e);
    else
      runRow(e, *row);
    if (block == Block::Define && s.endOfDefine) return;
  }
}

void dispatch(Engine& e, const OperandText& word, Block block) {
  if (e.script.resetRequested) {
    reset(e);
    return;
  }
  runRow(e, rowOf(e, word, block));
}

void requestReset(Engine& e) { e.script.resetRequested = true; }
void noteLoadPerformed(Engine& e) { e.script.loadPerformed = true; }

bool waitGivesWay(Engine& e) {
  ScriptState& s = e.script;
  if (!s.resetRequested && !s.loadPerformed) return false;
  s.loadPerformed = false;
  return true;
}

bool giveWayAfterWait(Engine& e) {
  ScriptState& s = e.script;
  if (s.resetRequested) {
    reset(e);
    return true;
  }
  const bool loaded = s.loadPerformed;
  s.loadPerformed = false;
  return loaded;
}

void setTrap(Engine& e, std::string_view label) { e.script.trapLabel = label; }

void reset(Engine& e) {
  ScriptState& s = e.script;
  runHooks(e, e.hooks.stopMedia);
  s.resetRequested = false;
  s.loadPerformed = false;
  s.trapLabel.clear();
  runHooks(e, e.hooks.reset);
  s.vars.clearLocals();
  jumpToLabel(e, "start");
  s.stack.clear();
}

void resetScriptState(Engine& e) {
  ScriptState& s = e.script;
  s.position = 0;
  s.labels.clear();
  s.vars.clearAll();
  s.vars.clearLimits();
  s.numAliases.clear();
  s.strAliases.clear();
  s.stack.clear();
  s.timerBase = 0;
  s.versionLine1 = kVersionLine1;
  s.versionLine2 = kVersionLine2;
  s.block = Block::Define;
  s.endOfDefine = s.restart = s.resetRequested = s.loadPerformed = false;
  s.trapLabel.clear();
  s.snapshot = ScriptSnapshot{};
}

void expandDisplayLine(Engine& e, DisplayLine& out) {
  ScriptState& s = e.script;
  out.clear();
  const char* p = s.text.data();
  const int32_t lineStart = s.position;
  for (;;) {
    int32_t pos = s.position;
    char c = p[pos];
    if (c == '\n' || c == '\0') return;
    if (c == '$') {
      OperandText value;
      readStringOperand(e, value);
      out.append(value.view());
      continue;
    }
    // `!` and one byte before a `%` is a wait or speed with a variable, which the drawer reads itself.
    if (c == '%' && !(pos - 2 >= lineStart && p[pos - 2] == '!')) {
      out.append(fullWidthNumber(readNumberOperand(e)));
      continue;
    }
    // Ordinary text, a character at a time so that a cut never splits one.
    int32_t next = pos + 1;
    auto trail = static_cast<uint8_t>(p[next]);
    if (isLeadByte(static_cast<uint8_t>(c)) && trail >= 0x40 && trail != 0x7F) ++next;
    out.append(std::string_view(p + pos, static_cast<size_t>(next - pos)));
    s.position = next;
  }
}

void takeSnapshot(Engine& e) { runHooks(e, e.hooks.takeSnapshot); }

}  // namespace zorv::engine
