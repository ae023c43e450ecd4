// Commands that store into variables: assignment and arithmetic (32-bit, wrapping), random numbers,
// string length and comparison, registry and profile reads, aliases and limits.

#include <climits>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/operands.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_texts.h"
#include "platform/game_files.h"
#include "platform/services.h"

namespace zorv::engine {

namespace {

// Added as unsigned because signed overflow is undefined in C++: INT32_MAX plus 1 becomes
// INT32_MIN.
int32_t wrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t wrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
// Only the low 32 bits of the product stay: 65536 times 65536 gives 0.
int32_t wrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// Limits are applied after the new value is in place, so a result outside them is stored first and
// then handled by applyLimits.
void store(Engine& e, int32_t index, int32_t value) {
  e.script.vars.setNum(index, value);
  e.script.vars.applyLimits();
}

// `%v, n`: v = op(v, n). The operand may name v itself (add %0, %0 doubles it).
template <class Op>
void update(Engine& e, Operands& op, Op apply) {
  int32_t v = op.variable(OperandKind::NumVar);
  int32_t n = op.number();
  store(e, v, apply(e.script.vars.num(v), n));
}

// Quotients wrap like the other operations; the row refuses a divisor of 0.
int32_t divide(int32_t a, int32_t b) { return (a == INT32_MIN && b == -1) ? INT32_MIN : a / b; }
int32_t remainder(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }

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

// The engine's rules for a new alias: a full table and a name given twice end the run.
template <class Table>
void checkAlias(Engine& e, const Table& table, std::string_view tooMany, std::string_view duplicate, std::string_view name) {
  if (table.full()) errorBox(e, title::kError, tooMany);
  if (table.find(name)) errorBox(e, title::kError, formatMessage(duplicate.data(), std::string(name).c_str()));
}

}  // namespace

void cmdMov(Engine& e, Operands& op) {
  if (op.alternative() == 0) {
    const int32_t v = op.variable(OperandKind::NumVar);
    return store(e, v, op.number());
  }
  const int32_t v = op.variable(OperandKind::StrVar);
  OperandText s;
  op.string(s);
  e.script.vars.setStr(v, s.view());
}

void cmdAdd(Engine& e, Operands& op) {
  if (op.alternative() == 0) {
    const int32_t v = op.variable(OperandKind::NumVar);
    return store(e, v, wrapAdd(e.script.vars.num(v), op.number()));
  }
  const int32_t v = op.variable(OperandKind::StrVar);
  OperandText s;
  op.string(s);
  e.script.vars.appendStr(v, s.view());
}

void cmdSub(Engine& e, Operands& op) { update(e, op, wrapSub); }
void cmdMul(Engine& e, Operands& op) { update(e, op, wrapMul); }
void cmdDiv(Engine& e, Operands& op) { update(e, op, divide); }
void cmdMod(Engine& e, Operands& op) { update(e, op, remainder); }

void cmdInc(Engine& e, Operands& op) {
  int32_t v = op.variable(OperandKind::NumVar);
  store(e, v, wrapAdd(e.script.vars.num(v), 1));
}

void cmdDec(Engine& e, Operands& op) {
  int32_t v = op.variable(OperandKind::NumVar);
  store(e, v, wrapSub(e.script.vars.num(v), 1));
}

void cmdRnd(Engine& e, Operands& op) {
  int32_t v = op.variable(OperandKind::NumVar);
  int32_t m = op.number();
  store(e, v, e.script.random.next() % m);
}

void cmdRnd2(Engine& e, Operands& op) {
  int32_t v = op.variable(OperandKind::NumVar);
  int32_t a = op.number();
  int32_t b = op.number();
  int32_t range = wrapAdd(wrapSub(b, a), 1);
  if (range == 0) errorBox(e, title::kDivision, scripttext::kRnd2Empty);
  store(e, v, wrapAdd(a, e.script.random.next() % range));
}

void cmdLen(Engine& e, Operands& op) {
  int32_t v = op.variable(OperandKind::NumVar);
  OperandText s;
  op.string(s);
  e.script.vars.setNum(v, static_cast<int32_t>(s.size()));
}

void cmdCmp(Engine& e, Operands& op) {
  int32_t v = op.variable(OperandKind::NumVar);
  OperandText a, b;
  op.string(a);
  op.string(b);
  int order = a.view().compare(b.view());  // bytes compared as unsigned values
  e.script.vars.setNum(v, order < 0 ? -1 : (order > 0 ? 1 : 0));
}

void cmdGetreg(Engine& e, Operands& op) {
  int32_t v = op.variable(OperandKind::StrVar);
  OperandText key, name;
  op.string(key);
  op.string(name);
  OperandText value(platform::readRegistry(key.view(), name.view()).value_or(""));
  e.script.vars.setStr(v, value.view());
}

void cmdGetini(Engine& e, Operands& op) {
  int32_t v = op.variable(OperandKind::StrVar);
  OperandText file, section, key;
  op.string(file);
  op.string(section);
  op.string(key);
  OperandText value(platform::readProfileString(profilePath(file.view()), section.view(), key.view()).value_or(""));
  e.script.vars.setStr(v, value.view());
}

void cmdNumalias(Engine& e, Operands& op) {
  OperandText name;
  op.name(name);
  checkAlias(e, e.script.numAliases, scripttext::kTooManyNumAliases, scripttext::kDuplicateNumAlias, name.view());
  e.script.numAliases.add(name.view(), op.number());
}

void cmdStralias(Engine& e, Operands& op) {
  OperandText name, value;
  op.name(name);
  checkAlias(e, e.script.strAliases, scripttext::kTooManyStrAliases, scripttext::kDuplicateStrAlias, name.view());
  op.string(value);
  e.script.strAliases.add(name.view(), std::string(value.view()));
}

void numaliasStep(Engine& e, std::span<const OperandSeen> ops, StaticStep&) {
  checkAlias(e, e.script.numAliases, scripttext::kTooManyNumAliases, scripttext::kDuplicateNumAlias, ops[0].text);
  e.script.numAliases.add(ops[0].text, ops[1].number);
}

void straliasStep(Engine& e, std::span<const OperandSeen> ops, StaticStep&) {
  checkAlias(e, e.script.strAliases, scripttext::kTooManyStrAliases, scripttext::kDuplicateStrAlias, ops[0].text);
  e.script.strAliases.add(ops[0].text, ops[1].text);
}

void cmdIntlimit(Engine& e, Operands& op) {
  int32_t i = op.number();
  if (!validVariable(i)) errorBox(e, title::kRuntime, formatMessage(scripttext::kIndexOutOfRange.data(), i));
  int32_t lower = op.number();
  int32_t upper = op.number();
  e.script.vars.setLimits(i, lower, upper);
}

std::optional<Refusal> divisorRefused(size_t operand, int32_t value) {
  if (operand == 1 && value == 0) return Refusal{title::kDivision, scripttext::kDivideByZero};
  return std::nullopt;
}
std::optional<Refusal> moduloRefused(size_t operand, int32_t value) {
  if (operand == 1 && value == 0) return Refusal{title::kDivision, scripttext::kModuloByZero};
  return std::nullopt;
}
std::optional<Refusal> rndRefused(size_t operand, int32_t value) {
  if (operand == 1 && value == 0) return Refusal{title::kDivision, scripttext::kRndByZero};
  return std::nullopt;
}

}  // namespace zorv::engine
