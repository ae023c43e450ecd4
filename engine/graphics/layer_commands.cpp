// The layer commands: operands read here, the work done by layer_ops. Commands that change a picture
// first take the message window off the screen; those with effect operands end by showing the change.
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/graphics_commands.h"
#include "engine/graphics/graphics_texts.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/layers.h"
#include "engine/script/reader.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

namespace {

// The effect operands: a number, optionally "," a duration and then optionally "," a mask tag.
void effectOperands(Engine& e) {
  // cmdPrint relies on this call alone; for the other commands, which hid the window before
  // changing a layer, it is a repeat.
  e.hooks.messageWindow.call.hide(e);
  EffectRequest r;
  r.number = readNumberOperand(e);
  if (readOptionalComma(e)) {
    // One comma is enough to set direct: `print 10` leaves duration and mask at their defaults,
    // `print 10,500` sets direct with a duration of 500.
    r.direct = true;
    r.duration = readNumberOperand(e);
    if (readOptionalComma(e)) {
      OperandText mask;
      readStringOperand(e, mask);
      r.mask = mask.view();
    }
  }
  showEffect(e, r);
}

// One letter operand (l, c, r, a and the like), lower-cased; a line end is not taken.
char readLetter(Engine& e) {
  skipBlanks(e);
  char c = currentByte(e);
  // The '\0' returned here matches no slot in standSlotOf, so a missing letter is handled like an
  // unknown one.
  if (c == '\0' || c == '\n') return '\0';
  ++e.script.position;
  return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

void spriteDefinition(Engine& e, bool visible) {
  e.hooks.messageWindow.call.hide(e);
  int32_t n = readNumberOperand(e);
  expectComma(e);
  OperandText tag;
  readStringOperand(e, tag);
  expectComma(e);
  int32_t x = readNumberOperand(e);
  expectComma(e);
  int32_t y = readNumberOperand(e);
  // Without the operand this stays empty, and loadSprite then leaves the level of the loaded
  // picture alone; that differs from an explicit -1.
  std::optional<int32_t> level;
  if (readOptionalComma(e)) level = readNumberOperand(e);
  loadSprite(e, n, tag.view(), x, y, level, visible);
}

}  // namespace

// Takes a "#rrggbb" colour, the words black and white, or an image tag. The layers are changed in
// full before the effect operands are read, because reading those ends in showing the result.
void cmdBg(Engine& e) {
  e.hooks.messageWindow.call.hide(e);
  skipBlanks(e);
  if (currentByte(e) == '#') {
    uint32_t rgb = readColourOperand(e, title::kSyntax, scripttext::kBadColour);
    // The seven characters just read, as written.
    setBackgroundColour(e, std::string_view(e.script.text.data() + e.script.position - 7, 7), rgb);
  } else {
    // Taken after the blanks are skipped, so going back lands on the first byte of the operand.
    const int32_t start = e.script.position;
    OperandText word;
    readToken(e, word);
    if (word.view() == "black" || word.view() == "white") {
      setBackgroundColour(e, word.view(), word.view() == "white" ? 0xFFFFFF : 0);
    } else {
      // Any other word is a string operand after all (an alias); quoted strings and `$` start here.
      e.script.position = start;
      OperandText tag;
      readStringOperand(e, tag);
      setBackgroundImage(e, tag.view());
    }
  }
  finishBackground(e);
  expectComma(e);
  effectOperands(e);
}

void cmdLd(Engine& e) {
  e.hooks.messageWindow.call.hide(e);
  const int slot = standSlotOf(readLetter(e));
  expectComma(e);
  // For a letter other than l, c or r no tag is read, and what follows the first comma is taken as
  // the effect operands.
  if (slot >= 0) {
    OperandText tag;
    readStringOperand(e, tag);
    loadStand(e, slot, tag.view());
    expectComma(e);
  }
  effectOperands(e);
}

void cmdCl(Engine& e) {
  e.hooks.messageWindow.call.hide(e);
  const char letter = readLetter(e);
  if (letter == 'a') {
    // clearStand takes a negative slot as "all three", so the other branch must test the slot
    // first: an unknown letter would otherwise clear every stand.
    clearStand(e, -1);
  } else if (int slot = standSlotOf(letter); slot >= 0) {
    clearStand(e, slot);
  }
  expectComma(e);
  effectOperands(e);
}

void cmdTal(Engine& e) {
  e.hooks.messageWindow.call.hide(e);
  const int slot = standSlotOf(readLetter(e));
  expectComma(e);
  // Read even when the letter names no slot, so that the reader still arrives at the comma before
  // the effect operands.
  const int32_t level = readNumberOperand(e);
  if (slot >= 0) setStandLevel(e, slot, level);
  expectComma(e);
  effectOperands(e);
}

void cmdLsp(Engine& e) { spriteDefinition(e, true); }
void cmdLsph(Engine& e) { spriteDefinition(e, false); }

void cmdCsp(Engine& e) {
  e.hooks.messageWindow.call.hide(e);
  // There are no effect operands here: the area is only marked and changes on the screen with a
  // later effect. The number -1 clears all sprites.
  clearSprite(e, readNumberOperand(e));
}

void cmdVsp(Engine& e) {
  e.hooks.messageWindow.call.hide(e);
  // Read in a statement of its own because C++ does not fix the order in which call arguments are
  // evaluated, and the operands must be read from left to right.
  int32_t n = readNumberOperand(e);
  expectComma(e);
  showSprite(e, n, readNumberOperand(e));
}

void cmdMsp(Engine& e) {
  e.hooks.messageWindow.call.hide(e);
  int32_t n = readNumberOperand(e);
  expectComma(e);
  int32_t dx = readNumberOperand(e);
  expectComma(e);
  int32_t dy = readNumberOperand(e);
  std::optional<int32_t> dlevel;
  if (readOptionalComma(e)) dlevel = readNumberOperand(e);
  moveSprite(e, n, dx, dy, dlevel);
}

void cmdPrint(Engine& e) { effectOperands(e); }

void cmdMonocro(Engine& e) {
  skipBlanks(e);
  const char c = currentByte(e);
  if (c == '#') {
    setMonochrome(e, readColourOperand(e, title::kSyntax, gfxtext::kBadMonocro));
    return;
  }
  OperandText word;
  // A word is read only if it starts with o; otherwise it stays empty and fails the comparison
  // with "off" below.
  if (c == 'o' || c == 'O') readToken(e, word);
  if (word.view() != "off") errorBox(e, title::kSyntax, gfxtext::kBadMonocro);
  setMonochrome(e, std::nullopt);
}

void cmdNega(Engine& e) { setNega(e, readNumberOperand(e)); }

// Sets where the standing pictures sit among the sprites. With 25, compose draws sprites 255 to
// 26, then the stands, then 25 to 0 in front of them. Nothing is marked dirty here.
void cmdHumanz(Engine& e) {
  int32_t z = readNumberOperand(e);
  if (z < 0 || z > 255) errorBox(e, title::kError, gfxtext::kHumanzOutOfRange);
  e.graphics.humanz = z;
}

// The line on which loadStand puts the bottom of a picture. It is used only at loading, so stands
// already loaded keep their position.
void cmdUnderline(Engine& e) { e.graphics.underline = readNumberOperand(e); }

void cmdBgalia(Engine& e) {
  BgWindow w;
  w.x = readNumberOperand(e);
  expectComma(e);
  w.y = readNumberOperand(e);
  expectComma(e);
  w.w = readNumberOperand(e);
  expectComma(e);
  w.h = readNumberOperand(e);
  // Stored in one step after all four numbers are read. compose uses it from its next call, while
  // setBackgroundColour uses its size only when a new colour is set.
  e.graphics.bgWindow = w;
}

}  // namespace zorv::engine
