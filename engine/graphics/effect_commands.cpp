// The commands that define effects and shake the screen.
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/graphics_commands.h"
#include "engine/graphics/graphics_texts.h"
#include "engine/script/operands.h"

namespace zorv::engine {

namespace {

// kind ["," duration ["," mask]]: kind 1 takes no duration; only kinds 15 and 18 take a mask.
EffectSlot effectDefinition(Engine& e, Operands& op, std::string_view command) {
  const EffectOperands d = op.effectKind();
  EffectSlot slot;
  slot.kind = d.number;
  // Without a direct duration or a mask in the operands, the slot keeps the defaults of a fresh
  // EffectSlot.
  if (d.direct) slot.duration = checkedValue(e, command, bound::kEffectDuration, d.duration);
  if (d.mask) slot.mask = d.mask->view();
  return slot;
}

void quakeCommand(Engine& e, Operands& op, bool vertical) {
  // Read in its own statement because C++ leaves the evaluation order of call arguments open; two
  // reads inside the call could swap the operands.
  const int32_t amplitude = op.number();
  quake(e, vertical, amplitude, op.number());
}

}  // namespace

std::optional<Refusal> effectSlotRefused(size_t operand, int32_t value) {
  // Only operand 0, the slot number, is judged: 1 and kEffectSlots are refused, 2 and kEffectSlots
  // - 1 pass.
  if (operand == 0 && (value < 2 || value >= kEffectSlots)) return Refusal{gfxtext::kParameterErrorTitle, gfxtext::kEffectSlotRange};
  return std::nullopt;
}

void cmdEffect(Engine& e, Operands& op) {
  // The slot number must be taken before effectDefinition reads on; within one assignment the
  // right side would run first and take it as the kind.
  const int32_t n = op.number();
  e.graphics.effects[n] = effectDefinition(e, op, "effect");
}

void cmdWindoweffect(Engine& e, Operands& op) { e.graphics.screen.edit().windowEffect = effectDefinition(e, op, "windoweffect"); }

void cmdEffectblank(Engine& e, Operands& op) { e.graphics.effectBlank = op.number(); }

void cmdQuakex(Engine& e, Operands& op) { quakeCommand(e, op, false); }
void cmdQuakey(Engine& e, Operands& op) { quakeCommand(e, op, true); }

}  // namespace zorv::engine
