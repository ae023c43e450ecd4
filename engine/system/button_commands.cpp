#include "engine/system/button_commands.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/image_loader.h"
#include "engine/script/operands.h"
#include "engine/script/statement_loop.h"
#include "engine/system/button_wait.h"
#include "engine/system/choice_texts.h"
#include "engine/text/text_window.h"

namespace zorv::engine {

namespace {

void waitForButton(Engine& e, Operands& op, bool keepButtons) {
  const int32_t v = op.variable(OperandKind::NumVar);
  const int32_t got = buttonWait(e);
  // A load put the script at another page: nothing of this wait's is kept.
  if (giveWayAfterWait(e)) return;
  e.script.vars.setNum(v, got);
  if (got > 0 && !keepButtons) {
    e.system.buttons.picture.release();
    e.system.buttons.count = 0;
  }
  e.script.vars.applyLimits();
}

}  // namespace

void cmdBtndef(Engine& e, Operands& op) {
  ButtonState& b = e.system.buttons;
  OperandText name;
  op.string(name, OperandKind::Image);
  b.count = 0;
  if (name.view().empty()) b.picture.release();
  else loadTag(e, b.picture, name.view());
}

void cmdBtn(Engine& e, Operands& op) {
  ButtonState& b = e.system.buttons;
  int32_t v[7];
  for (int32_t& n : v) n = op.number();
  checkButtonRoom(e);
  // The far corners in 64 bits first: a rectangle reaching past the numbers' range stops at their end.
  auto far = [](int32_t at, int32_t size) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{at} + size - 1, INT32_MIN, INT32_MAX));
  };
  b.entries[static_cast<size_t>(b.count++)] = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], far(v[1], v[3]), far(v[2], v[4])};
}

void checkButtonRoom(Engine& e) {
  if (e.system.buttons.count == kButtonSlots) errorBox(e, title::kError, choicetext::kTooManyButtons);
}

// For a reader of the scenario, the table as the engine fills it: emptied by `btndef` and by a
// `btnwait` (which empties it when a button is hit, as it mostly is), one place more for each `btn`.
void btndefStep(Engine& e, std::span<const OperandSeen>, StaticStep&) { e.system.buttons.count = 0; }
void btnStep(Engine& e, std::span<const OperandSeen>, StaticStep&) {
  checkButtonRoom(e);
  ++e.system.buttons.count;
}
void btnwaitStep(Engine& e, std::span<const OperandSeen>, StaticStep&) { e.system.buttons.count = 0; }

void cmdBtnwait(Engine& e, Operands& op) { waitForButton(e, op, false); }
void cmdBtnwait2(Engine& e, Operands& op) { waitForButton(e, op, true); }

void cmdTbtnwait(Engine& e, Operands& op) {
  const int32_t v = op.variable(OperandKind::NumVar);
  const int32_t got = linkWait(e);
  if (giveWayAfterWait(e)) return;
  e.script.vars.setNum(v, got);
  clearLinks(e);
  e.script.vars.applyLimits();
}

}  // namespace zorv::engine
