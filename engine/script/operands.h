// The one reader of a statement's operands: a cursor that steps the operand kinds of the statement's
// command row (the notation is in engine/core/commands.h) and reads each operand, as that row states
// it, with the readers of engine/script/reader.h. The commas and line breaks between operands are
// the cursor's; a handler asks only for operands and for the row's decisions (which alternative,
// whether an optional part is there, whether a repeated part goes on), in the row's order. A handler
// that asks for anything else ends the run through the syntax-error box, naming its word: the
// handler and its row disagree. A malformed operand ends the run as the readers end it, or with the
// row's own refusal where it has one; a number the row refuses ends it with the row's message.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/commands.h"
#include "engine/script/bounded_text.h"

namespace zorv::engine {

struct Engine;

// Who looks at the operands besides the handler: a tool, which hears of each operand as it is read
// and refuses only the values written out; a test, which stops the handler when its last operand is
// read (by throwing OperandsRead), before its first effect.
struct OperandWatch {
  std::function<void(const OperandSeen&)> seen;
  bool onlyWrittenValues = false;
  bool stopWhenRead = false;
};

// Thrown for a watch with stopWhenRead: every operand of the statement has been read.
struct OperandsRead {
  int32_t position = 0;  // where the reading stopped
};

// The effect operands `e`: a number, optionally a duration, then optionally a mask tag.
struct EffectOperands {
  int32_t number = 0;
  bool direct = false;  // a duration was given
  int32_t duration = 0;
  std::optional<OperandText> mask;
};

class Operands {
 public:
  Operands(Engine& engine, const CommandRow& row, const OperandWatch* watch = nullptr);

  // What comes next in the row, for a reader that follows the row rather than knowing it (tools).
  enum class Next : uint8_t { End, Kind, Alternatives, Optional, More };
  Next next(OperandKind* kind = nullptr);

  int32_t number();                                                  // n
  void string(OperandText& out, OperandKind kind = OperandKind::String);  // s and the file kinds i a m u p r
  void label(OperandText& out);                                      // l
  int32_t variable(OperandKind kind);                                // % or $: the variable's index
  uint32_t colour();                                                 // c
  void name(OperandText& out);                                       // t
  char letter();                                                     // L, lower-cased; '\0' at a line end
  void keyword(OperandText& out);                                    // =...
  EffectOperands effect();                                           // e
  EffectOperands effectKind();                                       // D: kind in number, mask for 15 and 18
  void conditions();  // ?: the handler reads the conditions itself from here on (a tool reads them only)

  size_t alternative();  // which alternative of the group here the text takes
  bool optional();       // whether the optional part here is there (its comma consumed)
  bool more();           // whether the repeated part here goes round again (its comma consumed)

  // Every operand of the row has been read and every decision made.
  bool complete() const;
  // The dispatcher's check after the handler returned: the handler read the whole row.
  void finish();

  std::string_view word() const { return row_.word; }

 private:
  // Left uninitialized until pushed: a cursor is made for every statement.
  // Plain fields only (no string_view), so that the array is not zeroed for every statement.
  struct Frame {
    const char* data;
    uint16_t size;
    uint16_t at;
    bool repeat;  // a repeated part: at its end, more() decides
    bool choose;  // a group of alternatives not yet decided
    std::string_view seq() const { return {data, size}; }
    void setSeq(std::string_view s) {
      data = s.data();
      size = static_cast<uint16_t>(s.size());
    }
  };
  struct Point {
    Next what = Next::End;
    std::string_view item;
  };

  Point settle();
  void take(char kind);
  void push(std::string_view seq, bool repeat);
  void push(std::string_view seq, bool repeat, bool choose);
  [[noreturn]] void mismatch(std::string_view asked, const Point& at);
  [[noreturn]] void refuse(std::string_view title, std::string_view message);
  [[noreturn]] void refuseOperand(std::string_view fallbackTitle, std::string_view fallbackMessage);
  OperandSeen begin(OperandKind kind);
  int32_t numberOperand(OperandKind kind);
  void stringOperand(OperandKind kind, OperandText& out);
  void seen(OperandSeen& s);
  void afterRead();
  bool canStart(std::string_view s, int32_t at) const;

  Engine& e_;
  const CommandRow& row_;
  const OperandWatch* watch_;
  std::array<Frame, 8> frames_;
  uint8_t depth_ = 0;
  size_t operand_ = 0;  // operands read so far
};

// Reads the operands of the statement whose command word has just been read, as its row states them,
// at the ScriptPosition, with no effect of the command: what a tool reads in place of the handler.
// `watch` hears of each operand. Afterwards the ScriptPosition stands behind the last operand (for
// `?`, behind the conditions).
void readOperands(Engine& engine, const CommandRow& row, const OperandWatch& watch);

// Nothing when `signature` is well formed, else what is wrong with it (for the test of the rows).
std::optional<std::string> signatureProblem(std::string_view signature);

// The conditions of `if` and `notif`, read to their end without acting on them (flow_commands.cpp).
void readConditionsOnly(Engine& engine);

}  // namespace zorv::engine
