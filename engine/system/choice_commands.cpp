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
#include "engine/script/operands.h"
#include "engine/text/window_geometry.h"
#include "engine/script/script_texts.h"
#include "engine/script/statement_loop.h"
#include "engine/script/warp.h"
#include "engine/system/choice_list.h"
#include "engine/system/choice_texts.h"
#include "engine/text/lookback.h"
#include "engine/text/text_window.h"

namespace zorv::engine {

namespace {

// The items of one choice as written, empty ones left out; `labels` says whether each text is
// followed by a label. Returns how many were kept; the written positions go into `numbers`.
int32_t readItems(Engine& e, Operands& op, bool labels, std::array<int32_t, kChoiceSlots>& numbers) {
  ChoiceState& c = e.system.choices;
  int32_t kept = 0;
  OperandText text, label;
  int32_t written = 0;
  do {
    op.string(text);
    if (labels) op.label(label);
    if (!text.view().empty()) {
      checkChoiceRoom(e, kept);
      ChoiceItem& item = c.items[static_cast<size_t>(kept)];
      item.text.assign(text.view());
      item.label.assign(labels ? label.view() : std::string_view{});
      numbers[static_cast<size_t>(kept++)] = written;
    }
    ++written;
  } while (op.more());
  return kept;
}

// On a warp's way the choice is made unseen: the first item whose label is on the way to the line,
// else the first item (a choice whose items all come back, as inside a subroutine, or `selnum`).
int32_t warpChoice(Engine& e, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (warpLeadsThrough(e, e.system.choices.items[static_cast<size_t>(i)].label)) return i;
  }
  return 0;
}

int32_t choose(Engine& e, int32_t count) {
  if (e.reader.warping) return warpChoice(e, count);
  std::array<std::string, kChoiceSlots> texts;
  for (int32_t i = 0; i < count; ++i) texts[static_cast<size_t>(i)] = e.system.choices.items[static_cast<size_t>(i)].text;
  const TextWindow& w = *e.text.window;
  return chooseItem(e, std::span<const std::string>(texts.data(), static_cast<size_t>(count)), w.cursorCol, w.cursorRow);
}

// False when the choice gave way to a reset (run here) or a load.
bool goOnAfterChoice(Engine& e) { return !giveWayAfterWait(e); }

void selectAndJump(Engine& e, Operands& op, bool gosub) {
  std::array<int32_t, kChoiceSlots> numbers{};
  const int32_t count = readItems(e, op, true, numbers);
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

void readSounds(Operands& op, std::initializer_list<std::string*> sounds) {
  OperandText name;
  for (std::string* s : sounds) {
    op.string(name, OperandKind::Sound);
    s->assign(name.view());
  }
}

// What a choice tells a reader of the scenario: its items with their labels, the engine's limit on
// them (counting the texts written out; one from a variable may be empty), and the page it leaves
// empty.
void choiceStep(Engine& e, std::span<const OperandSeen> ops, StaticStep& step, bool labels) {
  int32_t kept = 0;
  for (size_t i = 0; i < ops.size(); ++i) {
    const OperandSeen& text = ops[i];
    if (text.kind != OperandKind::String) continue;
    if (!text.fromVariable && !text.text.empty()) checkChoiceRoom(e, kept++);
    if (labels && i + 1 < ops.size() && !text.fromVariable && !ops[i + 1].fromVariable) {
      step.choices.push_back({text.text, ops[i + 1].text, text.start});
    }
  }
  homeCursor(e.text.window.edit());
}

}  // namespace

void checkChoiceRoom(Engine& e, int32_t kept) {
  if (kept == kChoiceSlots) errorBox(e, title::kError, choicetext::kTooManyItems);
}

void selectStep(Engine& e, std::span<const OperandSeen> ops, StaticStep& step) { choiceStep(e, ops, step, true); }
void selnumStep(Engine& e, std::span<const OperandSeen> ops, StaticStep& step) { choiceStep(e, ops, step, false); }

void startChoices(Engine& e) { e.system.choices = ChoiceState{}; }

void cmdSelect(Engine& e, Operands& op) { selectAndJump(e, op, false); }
void cmdSelgosub(Engine& e, Operands& op) { selectAndJump(e, op, true); }

void cmdSelnum(Engine& e, Operands& op) {
  const int32_t v = op.variable(OperandKind::NumVar);
  std::array<int32_t, kChoiceSlots> numbers{};
  const int32_t count = readItems(e, op, false, numbers);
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

void cmdSelectcolor(Engine& e, Operands& op) {
  ChoiceState& c = e.system.choices;
  c.selectOn = op.colour();
  c.selectOff = op.colour();
}

void cmdMenuselectcolor(Engine& e, Operands& op) {
  ChoiceState& c = e.system.choices;
  c.menuOn = op.colour();
  c.menuOff = op.colour();
  c.menuDisabled = op.colour();
}

void cmdSelectvoice(Engine& e, Operands& op) {
  ChoiceState& c = e.system.choices;
  readSounds(op, {&c.selectEnter, &c.selectMove, &c.selectDecide});
}

void cmdMenuselectvoice(Engine& e, Operands& op) {
  ChoiceState& c = e.system.choices;
  readSounds(op, {&c.menuOpen, &c.menuCancel, &c.menuMove, &c.menuDecide, &c.menuRefuse, &c.menuYes, &c.menuNo});
  setLookbackRefusal(e, c.menuRefuse);
}

}  // namespace zorv::engine
