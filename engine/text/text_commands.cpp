// The text commands: operands read here, the work done by the window, the drawer and the waits.
#include "engine/text/text_commands.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/core/message_pump.h"
#include "engine/core/menu_ids.h"
#include "engine/graphics/image_loader.h"
#include "engine/script/reader.h"
#include "engine/script/statement_loop.h"
#include "engine/text/text_texts.h"
#include "engine/text/text_window.h"
#include "engine/text/waits.h"
#include "engine/text/window_bounds.h"

namespace zorv::engine {

namespace {

int32_t nextNumber(Engine& e) {
  expectComma(e);
  return readNumberOperand(e);
}

// A hide that happens even when `erasetextwindow` would keep the window.
void forceHide(Engine& e) {
  TextWindow& w = e.text.window.edit();
  const int32_t keep = w.eraseOnEffect;
  w.eraseOnEffect = 1;
  hideWindow(e);
  w.eraseOnEffect = keep;
}

// A right click (or the wheel) during this wait opens nothing.
void clickNoCursor(Engine& e) {
  e.text.rightClickShut = true;
  e.text.selectedCursor = 0;
  clickWait(e);
  e.text.rightClickShut = false;
  giveWayAfterWait(e);
}

void cursorCommand(Engine& e, bool relative) {
  const int32_t n = readNumberOperand(e);
  if (n < 0 || n > 1) errorBox(e, title::kError, texttext::kBadCursorSlot);
  expectComma(e);
  OperandText tag;
  readStringOperand(e, tag);
  CursorSlot& slot = e.text.cursors.edit(static_cast<size_t>(n));
  const std::string_view command = relative ? "setcursor" : "abssetcursor";
  slot.offsetX = checkedValue(e, command, bound::kCursorOffsetX, nextNumber(e));
  slot.offsetY = checkedValue(e, command, bound::kCursorOffsetY, nextNumber(e));
  slot.relative = relative;
  slot.imageName = tag.view();
  loadTag(e, slot.image, tag.view());
}

uint8_t channel(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

void cmdSetwindow(Engine& e) {
  constexpr std::string_view kCommand = "setwindow";
  TextWindow& w = e.text.window.edit();
  forceHide(e);
  clearWindow(e);
  lookbackClear(e);
  auto next = [&](const Bound& b) { return checkedValue(e, kCommand, b, nextNumber(e)); };
  const int32_t originX = checkedValue(e, kCommand, bound::kOriginX, readNumberOperand(e));
  const int32_t originY = next(bound::kOriginY);
  const int32_t columns = nextNumber(e);
  const int32_t lines = nextNumber(e);
  if (columns < 0 || lines < 0) errorBox(e, title::kError, texttext::kBadWindowSize);
  checkedValue(e, kCommand, bound::kColumns, columns);
  checkedValue(e, kCommand, bound::kLines, lines);
  const int32_t fontW = next(bound::kFontW);
  const int32_t fontH = next(bound::kFontH);
  const int32_t pitchX = checkedValue(e, kCommand, bound::kPitchX, int64_t{fontW} + nextNumber(e));
  const int32_t pitchY = checkedValue(e, kCommand, bound::kPitchY, int64_t{fontH} + nextNumber(e));
  w.originX = originX;
  w.originY = originY;
  w.columns = columns;
  w.lines = lines;
  w.fontW = fontW;
  w.fontH = fontH;
  w.pitchX = pitchX;
  w.pitchY = pitchY;
  w.speed = nextNumber(e);
  w.bold = nextNumber(e);
  w.shadow = nextNumber(e);
  expectComma(e);
  skipBlanks(e);
  if (currentByte(e) == '#') {
    w.windowColour = static_cast<int32_t>(readColourOperand(e, title::kSyntax, ""));
    w.x1 = next(bound::kX1);
    w.y1 = next(bound::kY1);
    w.x2 = next(bound::kX2);
    w.y2 = next(bound::kY2);
    w.windowImage.release();
    w.windowImageName.clear();
  } else {
    OperandText name;
    readStringOperand(e, name);
    w.windowColour = -1;
    w.windowImageName = name.view();
    loadTag(e, w.windowImage, name.view());
    w.x1 = next(bound::kX1);
    w.y1 = next(bound::kY1);
    w.x2 = checkedValue(e, kCommand, bound::kX2, int64_t{w.x1} + w.windowImage.cellWidth() - 1);
    w.y2 = checkedValue(e, kCommand, bound::kY2, int64_t{w.y1} + w.windowImage.height - 1);
  }
  if (std::optional<std::string> why = invertedCorners(w.x1, w.y1, w.x2, w.y2)) refuseValue(e, kCommand, *why);
  invalidate(e);
  e.hooks.paint.call(e);
}

void cmdTextspeed(Engine& e) { e.text.window.edit().speed = readNumberOperand(e); }

void cmdDefaultspeed(Engine& e) {
  auto& s = e.text.defaultSpeeds;
  s[0] = readNumberOperand(e);
  s[1] = nextNumber(e);
  s[2] = nextNumber(e);
}

void cmdClickstr(Engine& e) {
  OperandText chars;
  readStringOperand(e, chars);
  e.text.window.edit().clickStr = chars.view();
  e.text.window.edit().clickStrLines = nextNumber(e);
}

void cmdBr(Engine& e) { newLine(e); }

void cmdLocate(Engine& e) {
  TextWindow& w = e.text.window.edit();
  const int32_t column = checkedValue(e, "locate", bound::kCursorColumn, readNumberOperand(e));
  w.cursorRow = checkedValue(e, "locate", bound::kCursorRow, nextNumber(e));
  w.cursorCol = column;
}

void cmdPuttext(Engine& e) {
  OperandText text;
  readStringOperand(e, text);
  drawMessage(e, text.view());
  if (e.script.resetRequested) reset(e);
}

void cmdTextclear(Engine& e) {
  lookbackPageEnd(e);
  clearWindow(e);
}

void cmdTexton(Engine& e) { drawMessage(e, ""); }

void cmdTextoff(Engine& e) { forceHide(e); }

void cmdTextmode(Engine& e) {
  const int32_t mode = readNumberOperand(e);
  if (e.text.window->shown) hideWindow(e);
  e.text.window.edit().textMode = mode;
}

void cmdErasetextwindow(Engine& e) { e.text.window.edit().eraseOnEffect = readNumberOperand(e); }

void cmdDefaultfont(Engine& e) {
  OperandText name;
  readStringOperand(e, name);
  e.text.defaultFontName = name.view();
}

void cmdLinkcolor(Engine& e) {
  const int32_t r = readNumberOperand(e), g = nextNumber(e), b = nextNumber(e);
  // Channels outside 0..255 are taken to the nearest end rather than wrapped into another colour.
  e.text.window.edit().linkColour = Rgb{channel(r), channel(g), channel(b)};
}

void cmdLookbackflush(Engine& e) { lookbackClear(e); }

void cmdClick(Engine& e) {
  clickNoCursor(e);
}

void cmdClickpos(Engine& e) {
  const int32_t xv = readVariableOperand(e, true, false, texttext::kClickposFirst, "clickpos").index;
  expectComma(e);
  const int32_t yv = readVariableOperand(e, true, false, texttext::kClickposSecond, "clickpos").index;
  clickNoCursor(e);
  e.script.vars.setNum(xv, e.reader.clickX);
  e.script.vars.setNum(yv, e.reader.clickY);
  e.script.vars.applyLimits();
}

void cmdWait(Engine& e) { timedWait(e, readNumberOperand(e), false); }
void cmdDelay(Engine& e) { timedWait(e, readNumberOperand(e), true); }

void cmdAutoclick(Engine& e) {
  const int32_t ms = readNumberOperand(e);
  // Page-at-a-time reading and autoclick exclude each other: the menu's own command switches it off.
  e.platform.queue().dispatch({platform::MsgKind::Command, menu::kDefaultDisplay, 0});
  e.text.autoclickMs = std::max(ms, 0);
  e.reader.autoclick = e.text.autoclickMs != 0;
}

void cmdAutomodeTime(Engine& e) { e.text.automodeTime = readNumberOperand(e); }
void cmdModeExt(Engine& e) { e.text.modeExt = true; }
void cmdSetcursor(Engine& e) { cursorCommand(e, true); }
void cmdAbssetcursor(Engine& e) { cursorCommand(e, false); }

void cmdTrap(Engine& e) {
  skipBlanks(e);
  const char c = currentByte(e);
  if (c == 'o' || c == 'O') {
    OperandText word;
    readToken(e, word);
    if (word.view() != "off") errorBox(e, title::kError, texttext::kBadTrap);
    setTrap(e, "");
    return;
  }
  if (c != '*' && c != '$' && c != '"') errorBox(e, title::kError, texttext::kBadTrap);
  OperandText label;
  readLabelOperand(e, label);
  setTrap(e, label.view());
  e.platform.queue().removeAll(platform::kindBit(platform::MsgKind::LButtonUp) | platform::kindBit(platform::MsgKind::Char));
}

void cmdClickvoice(Engine& e) {
  OperandText click, page;
  readStringOperand(e, click);
  expectComma(e);
  readStringOperand(e, page);
  e.text.clickSound = click.view();
  e.text.pageSound = page.view();
}

}  // namespace zorv::engine
