// The commands of the system menu: what a right click opens, the right-click menu's entries and look,
// the direct calls of its functions, and the menu bar's items a game takes away.
#include "engine/system/system_menu_commands.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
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
SystemFunction readFunction(Engine& e, std::string_view badMessage) {
  skipBlanks(e);
  OperandText word;
  const char c = currentByte(e);
  std::string lower;
  if (c == '"' || c == '$') {
    readStringOperand(e, word);
    for (char ch : word.view()) lower += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
  } else {
    readToken(e, word);
    lower = word.view();
  }
  const std::optional<SystemFunction> f = functionOf(lower);
  if (!f) errorBox(e, title::kError, badMessage);
  return *f;
}

int32_t nextNumber(Engine& e) {
  expectComma(e);
  return readNumberOperand(e);
}

}  // namespace

void cmdRmenu(Engine& e) {
  SystemMenuState& s = e.system.systemMenu;
  s.rightClickMode = RightClickMode::Menu;
  int32_t count = 0;
  OperandText label;
  do {
    // A line ending in a comma goes on on the next, as a choice's items do.
    skipBlanksAndLines(e);
    readStringOperand(e, label);
    expectComma(e);
    const SystemFunction f = readFunction(e, menutext::kBadRmenu);
    if (count == kRightMenuSlots) errorBox(e, title::kError, choicetext::kTooManyItems);
    RightMenuEntry& entry = s.entries[static_cast<size_t>(count++)];
    entry.label.assign(label.view());
    entry.function = f;
  } while (readOptionalComma(e));
  s.entryCount = count;
}

void cmdRlookback(Engine& e) { e.system.systemMenu.rightClickMode = RightClickMode::Lookback; }
void cmdRoff(Engine& e) { e.system.systemMenu.rightClickMode = RightClickMode::Off; }
void cmdRmode(Engine& e) { e.system.systemMenu.rightClickEnabled.edit() = readNumberOperand(e); }

void cmdSystemcall(Engine& e) {
  const SystemFunction f = readFunction(e, menutext::kBadSystemcall);
  systemMenu(e, static_cast<int>(f));
  giveWayAfterWait(e);
}

void cmdMenusetwindow(Engine& e) {
  MenuLook& m = e.system.choices.menu;
  // The menus' characters meet the same limits as the message window's.
  constexpr std::string_view kCommand = "menusetwindow";
  const int32_t fontW = checkedValue(e, kCommand, bound::kFontW, readNumberOperand(e));
  const int32_t fontH = checkedValue(e, kCommand, bound::kFontH, nextNumber(e));
  const int32_t pitchX = checkedValue(e, kCommand, bound::kPitchX, int64_t{fontW} + nextNumber(e));
  const int32_t pitchY = checkedValue(e, kCommand, bound::kPitchY, int64_t{fontH} + nextNumber(e));
  const int32_t bold = nextNumber(e), shadow = nextNumber(e);
  m.fontW = fontW;
  m.fontH = fontH;
  m.pitchX = pitchX;
  m.pitchY = pitchY;
  m.bold = bold;
  m.shadow = shadow;
  if (!readOptionalComma(e)) return;
  skipBlanks(e);
  const char c = currentByte(e);
  if (c == '#') {
    m.tint = readColourOperand(e, title::kError, choicetext::kBadMenuSelectColour);
  } else if (c == '"' || c == '$') {
    // A string operand sets the tint only when it is a colour.
    OperandText text;
    readStringOperand(e, text);
    if (!text.view().empty() && text.view().front() == '#') m.tint = parseColour(e, text.view().substr(1));
  } else if (c != '\n' && c != '\r' && c != ':' && c != ';' && c != '\0') {
    readNumberOperand(e);  // any other operand leaves the tint as it is
  }
}

void cmdKillmenu(Engine& e) {
  const int32_t n = readNumberOperand(e);
  SystemMenuState& s = e.system.systemMenu;
  // The bar outlives a `definereset`: a removal an earlier start-up made is not made twice.
  if (++s.menuKillsThisRun <= s.menuKillsApplied) return;
  s.menuKillsApplied = s.menuKillsThisRun;
  // A position past the bar's end removes nothing.
  if (n >= 0) e.platform.window().menuBar().removeEntry(static_cast<size_t>(n));
}

}  // namespace zorv::engine
