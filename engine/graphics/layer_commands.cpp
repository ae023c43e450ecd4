// The layer commands: operands read here, the work done by layer_ops. Commands that change a picture
// first take the message window off the screen; those with effect operands end by showing the change.
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/graphics_commands.h"
#include "engine/graphics/graphics_texts.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/layers.h"
#include "engine/script/operands.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

namespace {

// The effect operands: a number, optionally "," a duration and then optionally "," a mask tag.
void showEffect(Engine& e, const EffectOperands& o) {
  EffectRequest r;
  // The number stays undecided here: with direct set it is a kind, otherwise a slot. Slot 0
  // returns before composing, so the dirty area carries over to the next effect.
  r.number = o.number;
  r.direct = o.direct;
  r.duration = o.duration;
  if (o.mask) r.mask = o.mask->view();
  showEffect(e, r);
}

// Shared by `lsp` and `lsph`, which differ only in the visible flag. There are no effect operands,
// so a later command has to show the change.
void spriteDefinition(Engine& e, Operands& op, bool visible) {
  e.hooks.messageWindow.call.hide(e);
  // Each operand is read in a statement of its own, because reads must follow script order and C++
  // does not fix the order in which call arguments are evaluated.
  const int32_t n = op.number();
  OperandText tag;
  op.string(tag, OperandKind::Image);
  const int32_t x = op.number();
  const int32_t y = op.number();
  std::optional<int32_t> level;
  if (op.optional()) level = op.number();
  loadSprite(e, n, tag.view(), x, y, level, visible);
}

}  // namespace

void cmdBg(Engine& e, Operands& op) {
  e.hooks.messageWindow.call.hide(e);
  // Numbered as in the command's row: 0 a colour, 1 the word black or white, 2 an image tag.
  const size_t which = op.alternative();
  uint32_t rgb = 0;
  OperandText named;  // the colour as written, the word, or the image tag
  if (which == 0) {
    rgb = op.colour();
    // The seven characters just read.
    named.assign(std::string_view(e.script.text.data() + e.script.position - 7, 7));
  } else if (which == 1) {
    op.keyword(named);
    rgb = named.view() == "white" ? 0xFFFFFF : 0;
  } else {
    op.string(named, OperandKind::Image);
  }
  // Must come after the colour's text is taken above, which counts back from the current script
  // position.
  const EffectOperands effect = op.effect();
  if (which == 2) {
    setBackgroundImage(e, named.view());
  } else {
    setBackgroundColour(e, named.view(), rgb);
  }
  finishBackground(e);
  // Last, because it composes the dirty area as the layers stand at this moment.
  showEffect(e, effect);
}

void cmdLd(Engine& e, Operands& op) {
  e.hooks.messageWindow.call.hide(e);
  if (op.alternative() == 0) {
    OperandText letter, tag;
    op.keyword(letter);
    op.string(tag, OperandKind::Image);
    const EffectOperands effect = op.effect();
    // The slot needs no test as in cmdCl: this alternative admits only l, c or r.
    loadStand(e, standSlotOf(letter[0]), tag.view());
    return showEffect(e, effect);
  }
  // Any other letter names no stand: only the effect is shown.
  op.letter();
  showEffect(e, op.effect());
}

void cmdCl(Engine& e, Operands& op) {
  e.hooks.messageWindow.call.hide(e);
  const char letter = op.letter();
  const EffectOperands effect = op.effect();
  // "a" is passed on as -1 instead of a slot. A letter without a stand clears nothing, yet the
  // effect still runs.
  if (letter == 'a') {
    clearStand(e, -1);
  } else if (int slot = standSlotOf(letter); slot >= 0) {
    clearStand(e, slot);
  }
  showEffect(e, effect);
}

void cmdTal(Engine& e, Operands& op) {
  e.hooks.messageWindow.call.hide(e);
  const int slot = standSlotOf(op.letter());
  const int32_t level = op.number();
  const EffectOperands effect = op.effect();
  if (slot >= 0) setStandLevel(e, slot, level);
  showEffect(e, effect);
}

void cmdLsp(Engine& e, Operands& op) { spriteDefinition(e, op, true); }
void cmdLsph(Engine& e, Operands& op) { spriteDefinition(e, op, false); }

void cmdCsp(Engine& e, Operands& op) {
  e.hooks.messageWindow.call.hide(e);
  clearSprite(e, op.number());
}

void cmdVsp(Engine& e, Operands& op) {
  e.hooks.messageWindow.call.hide(e);
  const int32_t n = op.number();
  showSprite(e, n, op.number());
}

void cmdMsp(Engine& e, Operands& op) {
  e.hooks.messageWindow.call.hide(e);
  const int32_t n = op.number();
  const int32_t dx = op.number();
  const int32_t dy = op.number();
  // Stays empty when the operand is left out, which keeps that apart from a given 0.
  std::optional<int32_t> dlevel;
  if (op.optional()) dlevel = op.number();
  moveSprite(e, n, dx, dy, dlevel);
}

// Changes no layer itself: it shows what earlier commands left dirty. `print 10,500` runs kind 10
// for 500 ms, while `print 1` runs slot 1, initially the instant kind.
void cmdPrint(Engine& e, Operands& op) {
  e.hooks.messageWindow.call.hide(e);
  showEffect(e, op.effect());
}

void cmdMonocro(Engine& e, Operands& op) {
  if (op.alternative() == 0) return setMonochrome(e, op.colour());
  OperandText word;
  // "off" is the only word allowed, so it is read just to move past it.
  op.keyword(word);
  setMonochrome(e, std::nullopt);
}

void cmdNega(Engine& e, Operands& op) { setNega(e, op.number()); }

// Accepts 0 to 255, the sprite numbers; 256 is refused. cmdHumanz stores its operand without a
// check of its own.
std::optional<Refusal> humanzRefused(size_t, int32_t value) {
  if (value < 0 || value > 255) return Refusal{title::kError, gfxtext::kHumanzOutOfRange};
  return std::nullopt;
}

void cmdHumanz(Engine& e, Operands& op) { e.graphics.humanz = op.number(); }

void cmdUnderline(Engine& e, Operands& op) { e.graphics.underline = op.number(); }

// An x of -1 turns the window off, but the other three numbers must still be written, as in
// `bgalia -1,0,0,0`.
void cmdBgalia(Engine& e, Operands& op) {
  BgWindow w;
  w.x = op.number();
  w.y = op.number();
  w.w = op.number();
  w.h = op.number();
  e.graphics.bgWindow = w;
}

}  // namespace zorv::engine
