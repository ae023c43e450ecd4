// The commands of the system menu: what a right click opens, the right-click menu's entries and look,
// the direct calls of its functions, and the menu bar's items a game takes away.
#include "engine/system/system_menu_commands.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/operands.h"
#include "engine/script/reader.h"
#include "engine/script/statement_loop.h"
#include "engine/system/choice_texts.h"
#include "engine/system/system_menu.h"
#include "engine/system/system_menu_texts.h"
#include "engine/text/window_bounds.h"

namespace zorv::engine {

namespace {

// The keywords of the six functions, one row each.
struct FunctionWord {
  std::string_view word;
  SystemFunction function;
};
constexpr std::array<FunctionWord, 6> kFunctionWords{{
    {"lookback", SystemFunction::Lookback},
    {"windowerase", SystemFunction::WindowErase},
    {"reset", SystemFunction::Reset},
    {"skip", SystemFunction::Skip},
    {"load", SystemFunction::Load},
    {"save", SystemFunction::Save},
}};

std::optional<SystemFunction> functionOf(std::string_view word) {
  for (const FunctionWord& f : kFunctionWords)
    if (f.word == word) return f.function;
  return std::nullopt;
}

// The keyword as a bare word, or (as some games write it) a string operand.
SystemFunction readFunction(Engine& e, Operands& op, std::string_view badMessage) {
  OperandText word;
  if (op.alternative() == 0) {
    op.keyword(word);
    return *functionOf(word.view());
  }
  op.string(word);
  std::string lower;
  for (char ch : word.view()) lower += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
  const std::optional<SystemFunction> f = functionOf(lower);
  if (!f) errorBox(e, title::kError, badMessage);
  return *f;
}

}  // namespace

void cmdRmenu(Engine& e, Operands& op) {
  SystemMenuState& s = e.system.systemMenu;
  s.rightClickMode = RightClickMode::Menu;
  int32_t count = 0;
  OperandText label;
  do {
    op.string(label);
    const SystemFunction f = readFunction(e, op, menutext::kBadRmenu);
    checkRightMenuRoom(e, count);
    RightMenuEntry& entry = s.entries[static_cast<size_t>(count++)];
    entry.label.assign(label.view());
    entry.function = f;
  } while (op.more());
  s.entryCount = count;
}

void checkRightMenuRoom(Engine& e, int32_t count) {
  if (count == kRightMenuSlots) errorBox(e, title::kError, choicetext::kTooManyItems);
}

void rmenuStep(Engine& e, std::span<const OperandSeen> ops, StaticStep&) {
  // Every second operand is an entry's label; each entry takes a place.
  for (size_t entry = 0; entry * 2 < ops.size(); ++entry) checkRightMenuRoom(e, static_cast<int32_t>(entry));
}

void cmdRlookback(Engine& e, Operands&) { e.system.systemMenu.rightClickMode = RightClickMode::Lookback; }
void cmdRoff(Engine& e, Operands&) { e.system.systemMenu.rightClickMode = RightClickMode::Off; }
void cmdRmode(Engine& e, Operands& op) { e.system.systemMenu.rightClickEnabled.edit() = op.number(); }

void cmdSystemcall(Engine& e, Operands& op) {
  const SystemFunction f = readFunction(e, op, menutext::kBadSystemcall);
  systemMenu(e, static_cast<int>(f));
  giveWayAfterWait(e);
}

void cmdMenusetwindow(Engine& e, Operands& op) {
  MenuLook& m = e.system.choices.menu;
  // The menus' characters meet the same limits as the message window's.
  constexpr std::string_view kCommand = "menusetwindow";
  const int32_t fontW = checkedValue(e, kCommand, bound::kFontW, op.number());
  const int32_t fontH = checkedValue(e, kCommand, bound::kFontH, op.number());
  const int32_t pitchX = checkedValue(e, kCommand, bound::kPitchX, int64_t{fontW} + op.number());
  const int32_t pitchY = checkedValue(e, kCommand, bound::kPitchY, int64_t{fontH} + op.number());
  const int32_t bold = op.number(), shadow = op.number();
  m.fontW = fontW;
  m.fontH = fontH;
  m.pitchX = pitchX;
  m.pitchY = pitchY;
  m.bold = bold;
  m.shadow = shadow;
  if (!op.optional() || !op.optional()) return;
  switch (op.alternative()) {
    case 0:
      m.tint = op.colour();
      return;
    case 1:
      op.number();  // any other operand leaves the tint as it is
      return;
    default: {
      // A string operand sets the tint only when it is a colour.
      OperandText text;
      op.string(text);
      if (!text.view().empty() && text.view().front() == '#') m.tint = parseColour(e, text.view().substr(1));
    }
  }
}

void cmdKillmenu(Engine& e, Operands& op) {
  const int32_t n = op.number();
  SystemMenuState& s = e.system.systemMenu;
  // The bar outlives a `definereset`: a removal an earlier start-up made is not made twice.
  if (++s.menuKillsThisRun <= s.menuKillsApplied) return;
  s.menuKillsApplied = s.menuKillsThisRun;
  // A position past the bar's end removes nothing.
  if (n >= 0) e.platform.window().menuBar().removeEntry(static_cast<size_t>(n));
}

}  // namespace zorv::engine
