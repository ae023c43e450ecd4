// The text choices. Their items start where the message drawer would put the next character: at the
// window's text cursor (cursorCol, cursorRow) when the command runs, so a choice follows the text
// shown before it. An item whose text is empty (an empty string variable, say) is not shown: `select`
// and `selgosub` leave its label out with it; `selnum` stores the position of the chosen item as the
// script wrote it, so the items after an empty one keep their numbers. A choice left with no item
// shows nothing and the script goes on.
#include "engine/system/choice_commands.h"

#include <array>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/label_table.h"
#include "engine/script/reader.h"
#include "engine/script/script_texts.h"
#include "engine/script/statement_loop.h"
#include "engine/system/choice_list.h"
#include "engine/system/choice_texts.h"
#include "engine/text/lookback.h"
#include "engine/text/text_window.h"

namespace zorv::engine {

namespace {

// The items of one choice as written, empty ones left out; `labels` says whether each text is
// followed by a label. Returns how many were kept; the written positions go into `numbers`.
int32_t readItems(Engine& e, bool labels, std::array<int32_t, kChoiceSlots>& numbers) {
  ChoiceState& c = e.system.choices;
  int32_t kept = 0;
  OperandText text, label;
  for (int32_t written = 0;; ++written) {
    skipBlanksAndLines(e);
    readStringOperand(e, text);
    if (labels) {
      expectComma(e);
      skipBlanksAndLines(e);
      readLabelOperand(e, label);
    }
    if (!text.view().empty()) {
      if (kept == kChoiceSlots) errorBox(e, title::kError, choicetext::kTooManyItems);
      ChoiceItem& item = c.items[static_cast<size_t>(kept)];
      item.text.assign(text.view());
      item.label.assign(labels ? label.view() : std::string_view{});
      numbers[static_cast<size_t>(kept++)] = written;
    }
    if (!readOptionalComma(e)) return kept;
  }
}

int32_t choose(Engine& e, int32_t count) {
  std::array<std::string, kChoiceSlots> texts;
  for (int32_t i = 0; i < count; ++i) texts[static_cast<size_t>(i)] = e.system.choices.items[static_cast<size_t>(i)].text;
  const TextWindow& w = *e.text.window;
  return chooseItem(e, std::span<const std::string>(texts.data(), static_cast<size_t>(count)), w.cursorCol, w.cursorRow);
}

// False when the choice gave way to a reset (run here) or a load.
bool goOnAfterChoice(Engine& e) { return !giveWayAfterWait(e); }

void selectAndJump(Engine& e, bool gosub) {
  std::array<int32_t, kChoiceSlots> numbers{};
  const int32_t count = readItems(e, true, numbers);
  if (count == 0) return;
  const int32_t chosen = choose(e, count);
  if (!goOnAfterChoice(e) || chosen < 0) return;
  if (gosub) {
    if (e.script.stack.full()) errorBox(e, title::kStack, scripttext::kStackOverflow);
    e.script.stack.push(e.script.position);
  }
  clearWindow(e);
  lookbackPageEnd(e);
  jumpToLabel(e, e.system.choices.items[static_cast<size_t>(chosen)].label);
}

uint32_t readSelectColour(Engine& e, std::string_view message) {
  skipBlanks(e);
  return readColourOperand(e, title::kError, message);
}

void readSounds(Engine& e, std::initializer_list<std::string*> sounds) {
  OperandText name;
  bool first = true;
  for (std::string* s : sounds) {
    if (!first) expectComma(e);
    first = false;
    readStringOperand(e, name);
    s->assign(name.view());
  }
}

}  // namespace

void startChoices(Engine& e) { e.system.choices = ChoiceState{}; }

void cmdSelect(Engine& e) { selectAndJump(e, false); }
void cmdSelgosub(Engine& e) { selectAndJump(e, true); }

void cmdSelnum(Engine& e) {
  const int32_t v = readVariableOperand(e, true, false, choicetext::kSelnumNotVariable, "selnum").index;
  expectComma(e);
  std::array<int32_t, kChoiceSlots> numbers{};
  const int32_t count = readItems(e, false, numbers);
  if (count == 0) return;
  const int32_t chosen = choose(e, count);
  // The page ends before the reset and load tests, unlike `select`'s: after a load from inside the
  // choice the loaded history gains an empty page.
  clearWindow(e);
  lookbackPageEnd(e);
  if (!goOnAfterChoice(e) || chosen < 0) return;
  e.script.vars.setNum(v, numbers[static_cast<size_t>(chosen)]);
  e.script.vars.applyLimits();
}

void cmdSelectcolor(Engine& e) {
  ChoiceState& c = e.system.choices;
  c.selectOn = readSelectColour(e, choicetext::kBadSelectColour);
  expectComma(e);
  c.selectOff = readSelectColour(e, choicetext::kBadSelectColour);
}

void cmdMenuselectcolor(Engine& e) {
  ChoiceState& c = e.system.choices;
  c.menuOn = readSelectColour(e, choicetext::kBadMenuSelectColour);
  expectComma(e);
  c.menuOff = readSelectColour(e, choicetext::kBadMenuSelectColour);
  expectComma(e);
  c.menuDisabled = readSelectColour(e, choicetext::kBadMenuSelectColour);
}

void cmdSelectvoice(Engine& e) {
  ChoiceState& c = e.system.choices;
  readSounds(e, {&c.selectEnter, &c.selectMove, &c.selectDecide});
}

void cmdMenuselectvoice(Engine& e) {
  ChoiceState& c = e.system.choices;
  readSounds(e, {&c.menuOpen, &c.menuCancel, &c.menuMove, &c.menuDecide, &c.menuRefuse, &c.menuYes, &c.menuNo});
  setLookbackRefusal(e, c.menuRefuse);
}

}  // namespace zorv::engine
