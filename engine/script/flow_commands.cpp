// Commands that move the ScriptPosition: jumps, line skips, subroutines and conditions.

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/label_table.h"
#include "engine/script/operand_signature.h"
#include "engine/script/reader.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

namespace {

[[noreturn]] void skipOutside(Engine& e) { errorBox(e, title::kSyntax, scripttext::kSkipOutside); }

void skipForward(Engine& e, int32_t lines) {
  const ScriptText& t = e.script.text;
  int32_t pos = e.script.position;
  for (; lines > 0; --lines) {
    const void* lf = std::memchr(t.data() + pos, '\n', static_cast<size_t>(std::max(0, t.end - pos)));
    if (!lf) skipOutside(e);
    pos = static_cast<int32_t>(static_cast<const char*>(lf) - t.data()) + 1;
  }
  e.script.position = pos;
}

// To the start of the line `lines` above the current one (the first line when the text begins
// before the last line end to pass).
void skipBack(Engine& e, int64_t lines) {
  const char* p = e.script.text.data();
  int32_t pos = e.script.position;
  if (p[pos] == '\n') --pos;
  for (int64_t passes = 1 + lines; passes > 0; --passes) {
    while (pos >= 0 && p[pos] != '\n') --pos;
    if (pos < 0) {
      if (passes > 1) skipOutside(e);
      e.script.position = 0;
      return;
    }
    --pos;  // over that line end
  }
  e.script.position = pos + 1;  // onto the last line end passed; the loop steps over it
}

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

void cmdGoto(Engine& e) {
  OperandText label;
  readLabelOperand(e, label);
  jumpToLabel(e, label.view());
}

void cmdSkip(Engine& e) {
  int32_t n = readNumberOperand(e);
  if (n > 0) skipForward(e, n);
  if (n < 0) skipBack(e, -static_cast<int64_t>(n));
}

void cmdGosub(Engine& e) {
  if (e.script.stack.full()) errorBox(e, title::kStack, scripttext::kStackOverflow);
  OperandText label;
  readLabelOperand(e, label);
  e.script.stack.push(e.script.position);
  jumpToLabel(e, label.view());
}

void cmdReturn(Engine& e) {
  if (e.script.stack.empty()) errorBox(e, title::kStack, scripttext::kStackUnderflow);
  e.script.position = e.script.stack.pop();
}

void cmdIf(Engine& e) { conditional(e, true); }
void cmdNotif(Engine& e) { conditional(e, false); }

}  // namespace zorv::engine
