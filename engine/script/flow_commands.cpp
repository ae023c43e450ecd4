// Commands that move the ScriptPosition: jumps, line skips, subroutines and conditions.

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/label_table.h"
#include "engine/script/operands.h"
#include "engine/script/reader.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

namespace {

// The rest of the line is not run: on to the start of the next line (or the end of the text).
void skipLine(Engine& e) {
  const ScriptText& t = e.script.text;
  int32_t pos = std::min(e.script.position, t.end);
  const void* lf = std::memchr(t.data() + pos, '\n', static_cast<size_t>(t.end - pos));
  e.script.position = lf ? static_cast<int32_t>(static_cast<const char*>(lf) - t.data()) + 1 : t.end;
}

[[noreturn]] void badCondition(Engine& e) { errorBox(e, title::kError, scripttext::kBadCondition); }

bool compare(Engine& e, int32_t left) {
  skipBlanks(e);
  int32_t& pos = e.script.position;
  const char* p = e.script.text.data();
  char c = p[pos];
  char d = c == '\0' ? '\0' : p[pos + 1];
  enum { Eq, Ne, Lt, Le, Gt, Ge } op;
  if (c == '=') {
    op = Eq;
    pos += d == '=' ? 2 : 1;
  } else if (c == '!') {
    if (d != '=') badCondition(e);
    op = Ne;
    pos += 2;
  } else if (c == '<') {
    op = d == '=' ? Le : (d == '>' ? Ne : Lt);
    pos += op == Lt ? 1 : 2;
  } else if (c == '>') {
    op = d == '=' ? Ge : Gt;
    pos += op == Gt ? 1 : 2;
  } else {
    badCondition(e);
  }
  int32_t right = readNumberOperand(e);
  switch (op) {
    case Eq: return left == right;
    case Ne: return left != right;
    case Lt: return left < right;
    case Le: return left <= right;
    case Gt: return left > right;
    case Ge: return left >= right;
  }
  return false;
}

bool readCondition(Engine& e) {
  skipBlanks(e);
  if (currentByte(e) != 'f') return compare(e, readNumberOperand(e));
  // A condition opened by a lower-case f is a file-log test.
  OperandText word;
  readToken(e, word);
  if (word.view() != "fchk") badCondition(e);
  if (e.script.block == Block::Define) errorBox(e, title::kError, scripttext::kFchkInDefine);
  OperandText name;
  readStringOperand(e, name);
  return e.hooks.fileLog.call.has(e, name.view());
}

// Conditions joined by `&` or `&&`. The rest of the line runs when every condition equals `runWhen`;
// at the first that does not, the line is skipped and the remaining conditions are not read.
void conditional(Engine& e, bool runWhen) {
  for (;;) {
    if (readCondition(e) != runWhen) return skipLine(e);
    if (currentByte(e) != '&') return;
    ++e.script.position;
    if (currentByte(e) == '&') ++e.script.position;
  }
}

}  // namespace

void readConditionsOnly(Engine& e) {
  for (;;) {
    readCondition(e);
    if (currentByte(e) != '&') return;
    ++e.script.position;
    if (currentByte(e) == '&') ++e.script.position;
  }
}

std::optional<int32_t> skipLanding(const ScriptText& t, int32_t position, int32_t lines) {
  const char* p = t.data();
  int32_t pos = position;
  if (lines > 0) {
    for (int32_t k = 0; k < lines; ++k) {
      const void* lf = std::memchr(p + pos, '\n', static_cast<size_t>(std::max(0, t.end - pos)));
      if (!lf) return std::nullopt;
      pos = static_cast<int32_t>(static_cast<const char*>(lf) - p) + 1;
    }
    return pos;
  }
  if (lines == 0) return pos;
  // To the start of the line `-lines` above the current one (the first line when the text begins
  // before the last line end to pass).
  if (p[pos] == '\n') --pos;
  for (int64_t passes = 1 - static_cast<int64_t>(lines); passes > 0; --passes) {
    while (pos >= 0 && p[pos] != '\n') --pos;
    if (pos < 0) {
      if (passes > 1) return std::nullopt;
      return 0;
    }
    --pos;  // over that line end
  }
  return pos + 1;  // onto the last line end passed; the statement loop steps over it
}

void skipStep(Engine& e, std::span<const OperandSeen> ops, StaticStep& step) {
  // Only a count written out says where; a count of 0 goes on where it stands.
  if (!ops[0].written || ops[0].number == 0) return;
  step.landsAt = skipLanding(e.script.text, e.script.position, ops[0].number);
  if (!step.landsAt) errorBox(e, title::kSyntax, scripttext::kSkipOutside);
}

void cmdGoto(Engine& e, Operands& op) {
  OperandText label;
  op.label(label);
  jumpToLabel(e, label.view());
}

void cmdSkip(Engine& e, Operands& op) {
  const int32_t n = op.number();
  const std::optional<int32_t> to = skipLanding(e.script.text, e.script.position, n);
  if (!to) errorBox(e, title::kSyntax, scripttext::kSkipOutside);
  e.script.position = *to;
}

void cmdGosub(Engine& e, Operands& op) {
  if (e.script.stack.full()) errorBox(e, title::kStack, scripttext::kStackOverflow);
  OperandText label;
  op.label(label);
  e.script.stack.push(e.script.position);
  jumpToLabel(e, label.view());
}

void cmdReturn(Engine& e, Operands&) {
  if (e.script.stack.empty()) errorBox(e, title::kStack, scripttext::kStackUnderflow);
  e.script.position = e.script.stack.pop();
}

void cmdIf(Engine& e, Operands& op) {
  op.conditions();
  conditional(e, true);
}
void cmdNotif(Engine& e, Operands& op) {
  op.conditions();
  conditional(e, false);
}

}  // namespace zorv::engine
