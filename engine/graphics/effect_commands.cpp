// The commands that define effects and shake the screen.
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/graphics_commands.h"
#include "engine/graphics/graphics_texts.h"
#include "engine/script/reader.h"

namespace zorv::engine {

namespace {

// kind ["," duration ["," mask]]: kind 1 takes no duration; only kinds 15 and 18 take a mask.
EffectSlot readEffectDefinition(Engine& e, std::string_view command) {
  EffectSlot slot;
  slot.kind = readNumberOperand(e);
  if (slot.kind == 1) return slot;
  expectComma(e);
  slot.duration = checkedValue(e, command, bound::kEffectDuration, readNumberOperand(e));
  if (slot.kind == 15 || slot.kind == 18) {
    expectComma(e);
    OperandText mask;
    readStringOperand(e, mask);
    slot.mask = mask.view();
  }
  return slot;
}

void quakeCommand(Engine& e, bool vertical) {
  int32_t amplitude = readNumberOperand(e);
  expectComma(e);
  quake(e, vertical, amplitude, readNumberOperand(e));
}

}  // namespace

void cmdEffect(Engine& e) {
  int32_t n = readNumberOperand(e);
  if (n < 2 || n >= kEffectSlots) errorBox(e, gfxtext::kParameterErrorTitle, gfxtext::kEffectSlotRange);
  expectComma(e);
  e.graphics.effects[n] = readEffectDefinition(e, "effect");
}

void cmdWindoweffect(Engine& e) { e.graphics.screen.edit().windowEffect = readEffectDefinition(e, "windoweffect"); }

void cmdEffectblank(Engine& e) { e.graphics.effectBlank = readNumberOperand(e); }

void cmdQuakex(Engine& e) { quakeCommand(e, false); }
void cmdQuakey(Engine& e) { quakeCommand(e, true); }

}  // namespace zorv::engine
