// Commands that store into variables: assignment and arithmetic (32-bit, wrapping), random numbers,
// string length and comparison, registry and profile reads, aliases and limits.

#include <climits>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/reader.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_texts.h"
#include "platform/game_files.h"
#include "platform/services.h"

namespace zorv::engine {

namespace {

int32_t wrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t wrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t wrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

int32_t readNumVariable(Engine& e, const char* word, std::string_view message = scripttext::kFirstNumVar) {
  return readVariableOperand(e, true, false, message, word).index;
}

void store(Engine& e, int32_t index, int32_t value) {
  e.script.vars.setNum(index, value);
  e.script.vars.applyLimits();
}

// `%v, n`: v = op(v, n). The operand may name v itself (add %0, %0 doubles it).
template <class Op>
void update(Engine& e, const char* word, Op op) {
  int32_t v = readNumVariable(e, word);
  expectComma(e);
  int32_t n = readNumberOperand(e);
  store(e, v, op(e.script.vars.num(v), n));
}

int32_t divide(Engine& e, int32_t a, int32_t b) {
  if (b == 0) errorBox(e, title::kDivision, scripttext::kDivideByZero);
  return (a == INT32_MIN && b == -1) ? INT32_MIN : a / b;  // the quotient wraps like the other operations
}

int32_t remainder(Engine& e, int32_t a, int32_t b) {
  if (b == 0) errorBox(e, title::kDivision, scripttext::kModuloByZero);
  return b == -1 ? 0 : a % b;
}

// `$v, ...`: the string variable a read fills.
int32_t readStrVariable(Engine& e, const char* word) { return readVariableOperand(e, false, true, scripttext::kFirstStrVar, word).index; }

// Profile files named without a folder are read from the user's configuration folder, which stands in
// for the system folder such files lived in; names with a folder are game files.
std::string profilePath(std::string_view sjisName) {
  // Looked for in the converted name: a Shift-JIS trail byte may be a backslash.
  std::string name = sjisToUtf8(sjisName);
  // Without a configuration folder (no home folder) such a file is nowhere: an empty path reads nothing.
  if (name.find_first_of("/\\") == std::string::npos) {
    const std::string config = platform::configFolder();
    return config.empty() ? std::string() : config + "/" + name;
  }
  return platform::findGameFile(sjisName).value_or(platform::gamePathFor(sjisName));
}

template <class Table, class ReadValue>
void defineAlias(Engine& e, Table& table, std::string_view tooMany, std::string_view duplicate, ReadValue readValue) {
  if (table.full()) errorBox(e, title::kError, tooMany);
  OperandText name;
  readToken(e, name);
  if (table.find(name.view())) errorBox(e, title::kError, formatMessage(duplicate.data(), name.c_str()));
  expectComma(e);
  table.add(name.view(), readValue());
}

}  // namespace

void cmdMov(Engine& e) {
  VariableOperand v = readVariableOperand(e, true, true, scripttext::kFirstNumOrStrVar, "mov");
  expectComma(e);
  if (!v.isString) return store(e, v.index, readNumberOperand(e));
  OperandText s;
  readStringOperand(e, s);
  e.script.vars.setStr(v.index, s.view());
}

void cmdAdd(Engine& e) {
  VariableOperand v = readVariableOperand(e, true, true, scripttext::kFirstNumOrStrVar, "add");
  expectComma(e);
  if (!v.isString) return store(e, v.index, wrapAdd(e.script.vars.num(v.index), readNumberOperand(e)));
  OperandText s;
  readStringOperand(e, s);
  e.script.vars.appendStr(v.index, s.view());
}

void cmdSub(Engine& e) { update(e, "sub", wrapSub); }
void cmdMul(Engine& e) { update(e, "mul", wrapMul); }
void cmdDiv(Engine& e) { update(e, "div", [&e](int32_t a, int32_t b) { return divide(e, a, b); }); }
void cmdMod(Engine& e) { update(e, "mod", [&e](int32_t a, int32_t b) { return remainder(e, a, b); }); }

void cmdInc(Engine& e) {
  int32_t v = readNumVariable(e, "inc", scripttext::kOnlyNumVar);
  store(e, v, wrapAdd(e.script.vars.num(v), 1));
}

void cmdDec(Engine& e) {
  int32_t v = readNumVariable(e, "dec", scripttext::kOnlyNumVar);
  store(e, v, wrapSub(e.script.vars.num(v), 1));
}

void cmdRnd(Engine& e) {
  int32_t v = readNumVariable(e, "rnd");
  expectComma(e);
  int32_t m = readNumberOperand(e);
  if (m == 0) errorBox(e, title::kDivision, scripttext::kRndByZero);
  store(e, v, e.script.random.next() % m);
}

void cmdRnd2(Engine& e) {
  int32_t v = readNumVariable(e, "rnd2");
  expectComma(e);
  int32_t a = readNumberOperand(e);
  expectComma(e);
  int32_t b = readNumberOperand(e);
  int32_t range = wrapAdd(wrapSub(b, a), 1);
  if (range == 0) errorBox(e, title::kDivision, scripttext::kRnd2Empty);
  store(e, v, wrapAdd(a, e.script.random.next() % range));
}

void cmdLen(Engine& e) {
  int32_t v = readNumVariable(e, "len");
  expectComma(e);
  OperandText s;
  readStringOperand(e, s);
  e.script.vars.setNum(v, static_cast<int32_t>(s.size()));
}

void cmdCmp(Engine& e) {
  int32_t v = readNumVariable(e, "cmp");
  expectComma(e);
  OperandText a, b;
  readStringOperand(e, a);
  expectComma(e);
  readStringOperand(e, b);
  int order = a.view().compare(b.view());  // bytes compared as unsigned values
  e.script.vars.setNum(v, order < 0 ? -1 : (order > 0 ? 1 : 0));
}

void cmdGetreg(Engine& e) {
  int32_t v = readStrVariable(e, "getreg");
  OperandText key, name;
  expectComma(e);
  readStringOperand(e, key);
  expectComma(e);
  readStringOperand(e, name);
  OperandText value(platform::readRegistry(key.view(), name.view()).value_or(""));
  e.script.vars.setStr(v, value.view());
}

void cmdGetini(Engine& e) {
  int32_t v = readStrVariable(e, "getini");
  OperandText file, section, key;
  expectComma(e);
  readStringOperand(e, file);
  expectComma(e);
  readStringOperand(e, section);
  expectComma(e);
  readStringOperand(e, key);
  OperandText value(platform::readProfileString(profilePath(file.view()), section.view(), key.view()).value_or(""));
  e.script.vars.setStr(v, value.view());
}

void cmdNumalias(Engine& e) {
  defineAlias(e, e.script.numAliases, scripttext::kTooManyNumAliases, scripttext::kDuplicateNumAlias,
              [&e] { return readNumberOperand(e); });
}

void cmdStralias(Engine& e) {
  defineAlias(e, e.script.strAliases, scripttext::kTooManyStrAliases, scripttext::kDuplicateStrAlias, [&e] {
    OperandText s;
    readStringOperand(e, s);
    return std::string(s.view());
  });
}

void cmdIntlimit(Engine& e) {
  int32_t i = readVariableIndex(e);
  expectComma(e);
  int32_t lower = readNumberOperand(e);
  expectComma(e);
  int32_t upper = readNumberOperand(e);
  e.script.vars.setLimits(i, lower, upper);
}

}  // namespace zorv::engine
