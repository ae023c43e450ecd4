// The command words of the scenario language, as data: one row per word with the block it is valid
// in and its handler. Each subsystem exports its own rows (engine/<sub>/<sub>_commands.h); the host
// composes them into the one table with its index at compile time. Every row has its handler (the
// statement loop calls it without asking).
//
// Each row states the kinds of its operands, and that statement is the only one there is: the
// dispatcher hands the handler a cursor over the row's operands (engine/script/operands.h), which
// reads each operand as the row states it and ends the run when a handler asks for another kind, so
// a handler cannot read what its row does not say. A tool reads a statement without running its
// handler through the same cursor (tools/zorvel-check). The notation, one character per operand:
//   n number     s string     l label (`*name`, or a string starting with `*`)
//   % numeric variable (`%` and an index)         $ string variable (`$` and an index)
//   c colour (`#rrggbb`)      t name (a token, as alias names are written)
//   i image tag  a sound or music file (a string "*n" is a CD track)   m movie file   u cursor file
//   p plug-in library and extension ("lib|ext")   r archive and its plug-in ("archive|lib")
//   L one letter (l, c, r, a)                     e effect operands (number [, duration [, mask tag]])
//   D an effect kind and what that kind takes (duration unless kind 1, mask tag for kinds 15 and 18)
//   ? the conditions of `if`/`notif`; the rest of the line is statements again
//   =w1/w2 one of these keywords        =+w1/w2 the same, and any other word here is a wrong keyword
// "," between operands is a comma that must be there; [,x] is optional, present when a comma follows;
// [x] is optional, present when the next byte can start it; {x} repeats x while a comma follows;
// ^x lets line ends come before x; a|b takes whichever alternative the next operand can start, the
// first that fits; (x) groups. An empty signature: no operands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/name_hash.h"

namespace zorv::engine {

struct Engine;
class Operands;

using CommandHandler = void (*)(Engine&, Operands&);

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
  int32_t start = 0;          // where the operand begins (its first byte after blanks)
  bool fromVariable = false;  // a string or label taken from a `$` variable: its value is unknown to a tool
  bool written = false;       // a number written out in the text (not a variable or an alias)
  std::string text;           // strings, labels (without `*`), names, keywords, mask tags; Shift-JIS
  int32_t number = 0;         // numbers (variables read as 0 unless set)
};

// An error box's title and message (Shift-JIS; a `%s` in the message stands for the command's word).
struct Refusal {
  std::string_view title, message;
};

// The engine's own message for an operand (counted from 0 among the statement's operands) that does
// not fit its kind: a variable that is not there, a colour without `#`, a word outside the keywords,
// an operand none of the alternatives can start with. Where it gives nothing, the general syntax
// errors stand.
using RefusalOf = std::optional<Refusal> (*)(size_t operand);
// A row's refusal that gives one message for every operand, or for the first only.
template <const std::string_view& Title, const std::string_view& Message>
constexpr std::optional<Refusal> refusedWith(size_t) {
  return Refusal{Title, Message};
}
template <const std::string_view& Title, const std::string_view& Message>
constexpr std::optional<Refusal> firstRefusedWith(size_t operand) {
  if (operand != 0) return std::nullopt;
  return Refusal{Title, Message};
}

// The values a command refuses: nothing, or the refusal of `value` read as operand `operand`. The
// cursor applies it to every number it reads, before the handler sees the number; a tool applies it to
// the numbers written out.
using ValueRule = std::optional<Refusal> (*)(size_t operand, int32_t value);
// What a statement does that a reader of the scenario can know without running it, applied by the
// handler and by a tool that walks the scenario (engine/core/static_step.h).
struct StaticStep;
using StaticRule = void (*)(Engine&, std::span<const OperandSeen>, StaticStep&);

// The two modes of the statement loop: the `*define` block sets the game up, the game block plays it.
enum class Block : uint8_t { Define, Game };

// Common words are valid in both blocks; Define words only in the `*define` block, Game words only in
// the game block.
enum class Group : uint8_t { Common, Define, Game };

// Whether `operands` is a choice at its own level (a `|` outside every bracket).
constexpr bool choiceAtTop(std::string_view operands) {
  int depth = 0;
  for (char c : operands) {
    if (c == '(' || c == '[' || c == '{') ++depth;
    else if (c == ')' || c == ']' || c == '}') --depth;
    else if (c == '|' && depth == 0) return true;
  }
  return false;
}

struct CommandRow {
  std::string_view word;  // lower case
  Group group = Group::Common;
  CommandHandler handler = nullptr;
  std::string_view operands;  // the operand kinds, in the notation above
  RefusalOf refusal = nullptr;
  ValueRule refuses = nullptr;
  StaticRule step = nullptr;
  // The statements after it run only when jumped to (unless an `if` on its line skips it).
  bool endsFlow = false;
  // Worked out from `operands` when the table is built, not by the cursor of every statement.
  bool operandsChoose = choiceAtTop(operands);
};

// The rows and their word index: open addressing over kSlots slots (a power of two), each slot a row
// number or -1, so a lookup is one hash and one compare.
struct CommandTable {
  static constexpr size_t kSlots = 512;
  using Index = std::array<int16_t, kSlots>;

  std::span<const CommandRow> rows;
  const Index* index = nullptr;

  // The row of a lower-case word valid in `block`, or nullptr (unknown, or valid only in the other
  // block).
  const CommandRow* find(std::string_view word, Block block) const;

  // No words at all: what an engine dispatches before the host installs its table.
  static const CommandTable& none();

  static constexpr uint32_t hash(std::string_view word) { return nameHash(word); }

  // Builds the index of `rows` at compile time.
  template <size_t N>
  static constexpr Index indexOf(const std::array<CommandRow, N>& rows) {
    static_assert(N < kSlots / 2, "the index must stay sparse");
    Index index{};
    for (int16_t& slot : index) slot = -1;
    for (size_t r = 0; r < N; ++r) {
      size_t i = hash(rows[r].word) & (kSlots - 1);
      while (index[i] >= 0) i = (i + 1) & (kSlots - 1);
      index[i] = static_cast<int16_t>(r);
    }
    return index;
  }
};

// Joins the subsystems' row lists into one array, in the order given.
template <size_t... N>
constexpr std::array<CommandRow, (N + ...)> joinRows(const CommandRow (&... parts)[N]) {
  std::array<CommandRow, (N + ...)> out{};
  size_t at = 0;
  auto append = [&](const auto& part) {
    for (const CommandRow& row : part) out[at++] = row;
  };
  (append(parts), ...);
  return out;
}

}  // namespace zorv::engine
