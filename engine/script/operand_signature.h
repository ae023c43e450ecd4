// Reading a statement's operands from the operand kinds its command row states (the notation is in
// engine/core/commands.h), with the engine's own readers and none of the command's effects. Tools that
// look at a scenario without running it read every statement this way, so that a statement reads
// exactly as far, and fails with exactly the report, as its handler would.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::engine {

struct Engine;

enum class OperandKind : char {
  Number = 'n',
  String = 's',
  Label = 'l',
  NumVar = '%',
  StrVar = '$',
  Colour = 'c',
  Name = 't',
  Image = 'i',
  Sound = 'a',
  Movie = 'm',
  Cursor = 'u',
  Plugin = 'p',
  Archive = 'r',
  Letter = 'L',
  Effect = 'e',
  EffectKind = 'D',
  Conditions = '?',
  Keyword = '=',
};

// One operand as it was read.
struct OperandSeen {
  OperandKind kind = OperandKind::Number;
  int32_t start = 0;         // where the operand begins (its first byte after blanks)
  bool fromVariable = false; // a string or label taken from a `$` variable: its value is unknown here
  std::string text;          // strings, labels (without `*`), names, keywords, mask tags; Shift-JIS
  int32_t number = 0;        // numbers (variables read as 0 unless set)
};

// Reads the operands of the statement whose command word has just been read, as `signature` states
// them, at the ScriptPosition, and tells `seen` about each operand. A malformed operand ends in the
// error box, as the readers do; so does an operand that fits none of the alternatives. Afterwards the
// ScriptPosition stands behind the last operand (for `?`, behind the conditions). A label operand
// held in a `$` variable is not looked into: its index is read, and `seen` hears fromVariable.
void readBySignature(Engine& engine, std::string_view signature, const std::function<void(const OperandSeen&)>& seen);

// Nothing when `signature` is well formed, else what is wrong with it (for the test of the rows).
std::optional<std::string> signatureProblem(std::string_view signature);

// The conditions of `if` and `notif`, read to their end without acting on them (flow_commands.cpp).
void readConditionsOnly(Engine& engine);

}  // namespace zorv::engine
