// The text commands: operands read here, the work done by the window, the drawer and the waits.
#include "engine/text/text_commands.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/core/message_pump.h"
#include "engine/core/menu_ids.h"
#include "engine/graphics/image_loader.h"
#include "engine/script/operands.h"
#include "engine/script/statement_loop.h"
#include "engine/text/text_texts.h"
#include "engine/text/text_window.h"
#include "engine/text/window_geometry.h"
#include "engine/text/waits.h"
#include "engine/text/window_bounds.h"

namespace zorv::engine {

namespace {

// A hide that happens even when `erasetextwindow` would keep the window.
void forceHide(Engine& e) {
  TextWindow& w = e.text.window.edit();
  const int32_t keep = w.eraseOnEffect;
  w.eraseOnEffect = 1;
  hideWindow(e);
  // The script's own value comes back after the hide, so the forced 1 lasts for this one call and
  // a later effect still follows `erasetextwindow`.
  w.eraseOnEffect = keep;
}

// A right click (or the wheel) during this wait opens nothing.
void clickNoCursor(Engine& e) {
  e.text.rightClickShut = true;
  // No cursor slot is selected (0 is none), so this wait has neither the click cursor nor the page
  // cursor of the text waits.
  e.text.selectedCursor = 0;
  clickWait(e);
  // Lifted before giving way, so that the ban covers the wait itself and nothing that runs after
  // it.
  e.text.rightClickShut = false;
  giveWayAfterWait(e);
}

// Operands are consumed in the order of the command rows: slot, image, x offset, y offset. The
// slot indexes a pool of two; cursorSlotRefused, named in both rows, is the rule that turns down
// other numbers.
void cursorCommand(Engine& e, Operands& op, bool relative) {
  const int32_t n = op.number();
  OperandText tag;
  op.string(tag, OperandKind::Image);
  CursorSlot& slot = e.text.cursors.edit(static_cast<size_t>(n));
  const std::string_view command = relative ? "setcursor" : "abssetcursor";
  slot.offsetX = checkedValue(e, command, bound::kCursorOffsetX, op.number());
  slot.offsetY = checkedValue(e, command, bound::kCursorOffsetY, op.number());
  slot.relative = relative;
  slot.imageName = tag.view();
  loadTag(e, slot.image, tag.view());
}

// The clamp comes before the cast, which alone would keep the low eight bits: 300 gives 255 here,
// not 44, and -5 gives 0.
uint8_t channel(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The first eight operands of `setwindow`, in the order placeWindow takes them: origin x and y,
// columns, lines, font width and height, then the two spacings. `ops` must hold at least eight
// entries.
std::array<int32_t, 8> windowLayout(std::span<const OperandSeen> ops) {
  std::array<int32_t, 8> layout{};
  for (size_t i = 0; i < layout.size(); ++i) layout[i] = ops[i].number;
  return layout;
}

}  // namespace

// Judges operand 0 alone: 0 and 1 pass, -1 or 2 is refused. Operands at other positions get no
// refusal whatever their value.
std::optional<Refusal> cursorSlotRefused(size_t operand, int32_t value) {
  if (operand == 0 && (value < 0 || value > 1)) return Refusal{title::kError, texttext::kBadCursorSlot};
  return std::nullopt;
}

// Operands 2 and 3 of `setwindow` are the columns and lines. Zero passes here; the handler checks
// both again against their own bounds.
std::optional<Refusal> windowSizeRefused(size_t operand, int32_t value) {
  if ((operand == 2 || operand == 3) && value < 0) return Refusal{title::kError, texttext::kBadWindowSize};
  return std::nullopt;
}

void cmdSetwindow(Engine& e, Operands& op) {
  constexpr std::string_view kCommand = "setwindow";
  TextWindow& w = e.text.window.edit();
  // The old window is hidden and its page and history emptied while its old geometry still stands;
  // placeWindow and the rectangle calls below replace the fields this works from.
  forceHide(e);
  clearWindow(e);
  lookbackClear(e);
  // Each call takes the next operand, so the order of the calls below must stay that of the
  // command row.
  auto next = [&](const Bound& b) { return checkedValue(e, kCommand, b, op.number()); };
  const int32_t originX = next(bound::kOriginX);
  const int32_t originY = next(bound::kOriginY);
  const int32_t columns = op.number();
  const int32_t lines = op.number();
  checkedValue(e, kCommand, bound::kColumns, columns);
  checkedValue(e, kCommand, bound::kLines, lines);
  const int32_t fontW = next(bound::kFontW);
  const int32_t fontH = next(bound::kFontH);
  const int32_t spaceX = op.number(), spaceY = op.number();
  // The pitch is font size plus spacing, as in 26 + 2 = 28. The sum is made in 64 bits so that two
  // large operands reach the check as their true total instead of overflowing.
  checkedValue(e, kCommand, bound::kPitchX, int64_t{fontW} + spaceX);
  checkedValue(e, kCommand, bound::kPitchY, int64_t{fontH} + spaceY);
  placeWindow(w, {originX, originY, columns, lines, fontW, fontH, spaceX, spaceY});
  w.speed = op.number();
  w.bold = op.number();
  w.shadow = op.number();
  // Alternative 0 is the colour form with two corners. The other names a picture and one corner,
  // and the opposite corner follows from the picture's size.
  if (op.alternative() == 0) {
    w.windowColour = static_cast<int32_t>(op.colour());
    const int32_t x1 = next(bound::kX1), y1 = next(bound::kY1), x2 = next(bound::kX2), y2 = next(bound::kY2);
    windowRectangle(w, x1, y1, x2, y2);
    // A window has a colour or a picture, not both: this form drops the old picture and its name,
    // and the picture form sets the colour to -1.
    w.windowImage.release();
    w.windowImageName.clear();
  } else {
    OperandText name;
    op.string(name, OperandKind::Image);
    const int32_t x1 = next(bound::kX1), y1 = next(bound::kY1);
    w.windowColour = -1;
    w.windowImageName = name.view();
    loadTag(e, w.windowImage, name.view());
    // Corners are inclusive, hence the -1: a picture 640 wide at x1 = 0 ends at 639. The picture
    // must be loaded by now, since its size is what gets checked.
    checkedValue(e, kCommand, bound::kX2, int64_t{x1} + w.windowImage.cellWidth() - 1);
    checkedValue(e, kCommand, bound::kY2, int64_t{y1} + w.windowImage.height - 1);
    windowPictureRectangle(w, x1, y1, std::make_pair(w.windowImage.cellWidth(), w.windowImage.height));
  }
  // Looks at the corners as stored in the window, so one test serves both forms.
  if (std::optional<std::string> why = invertedCorners(w.x1, w.y1, w.x2, w.y2)) refuseValue(e, kCommand, *why);
  invalidate(e);
  e.hooks.paint.call(e);
}

// Follows cmdSetwindow without a screen. Operands 0 to 7 are the layout, 8 to 10 (speed, bold,
// shadow) are passed over as they do not move the geometry, 11 is the colour or picture, and the
// corners start at 12.
void setwindowStep(Engine& e, std::span<const OperandSeen> ops, StaticStep& step) {
  TextWindow& w = e.text.window.edit();
  placeWindow(w, windowLayout(ops));
  const OperandSeen& look = ops[11];
  if (look.kind == OperandKind::Colour) {
    windowRectangle(w, ops[12].number, ops[13].number, ops[14].number, ops[15].number);
  } else {
    std::optional<std::pair<int32_t, int32_t>> cell;
    // The picture's size can be asked for only when its name is written in the scenario and the
    // caller supplied a way to look it up; otherwise the rectangle is set without a size.
    if (!look.fromVariable && step.pictureCell) cell = step.pictureCell(look.text);
    windowPictureRectangle(w, ops[12].number, ops[13].number, cell);
  }
  // Stands for the handler's clearWindow, as it does in textclearStep.
  homeCursor(w);
  step.newWindow = true;
}

void cmdTextspeed(Engine& e, Operands& op) { e.text.window.edit().speed = op.number(); }

void cmdDefaultspeed(Engine& e, Operands& op) {
  for (int32_t& speed : e.text.defaultSpeeds) speed = op.number();
}

void cmdClickstr(Engine& e, Operands& op) {
  OperandText chars;
  op.string(chars);
  // The characters were read in a statement of their own, which keeps them ahead of the number in
  // operand order.
  setClickStr(e.text.window.edit(), chars.view(), op.number());
}

void clickstrStep(Engine& e, std::span<const OperandSeen> ops, StaticStep&) {
  setClickStr(e.text.window.edit(), ops[0].text, ops[1].number);
}

void cmdBr(Engine& e, Operands&) { newLine(e); }

void brStep(Engine&, std::span<const OperandSeen>, StaticStep& step) {
  step.layOut = "";
  step.newLine = true;
}

void cmdLocate(Engine& e, Operands& op) {
  const int32_t column = checkedValue(e, "locate", bound::kCursorColumn, op.number());
  const int32_t row = checkedValue(e, "locate", bound::kCursorRow, op.number());
  locateCursor(e.text.window.edit(), column, row);
}

void locateStep(Engine& e, std::span<const OperandSeen> ops, StaticStep&) {
  locateCursor(e.text.window.edit(), ops[0].number, ops[1].number);
}

void cmdPuttext(Engine& e, Operands& op) {
  OperandText text;
  op.string(text);
  drawMessage(e, text.view());
  // A reset requested by the time the drawing returns is carried out here, after drawMessage has
  // finished with the text.
  if (e.script.resetRequested) reset(e);
}

void puttextStep(Engine&, std::span<const OperandSeen> ops, StaticStep& step) {
  // Text from a variable is known only when the scenario runs, so the step then leaves layOut as
  // it was.
  if (!ops[0].fromVariable) step.layOut = ops[0].text;
}

void cmdTextclear(Engine& e, Operands&) {
  // The page is closed in the history before the window is emptied; `textclear` keeps the history,
  // unlike `setwindow`.
  lookbackPageEnd(e);
  clearWindow(e);
}

void textclearStep(Engine& e, std::span<const OperandSeen>, StaticStep&) { homeCursor(e.text.window.edit()); }

void cmdTexton(Engine& e, Operands&) { drawMessage(e, ""); }

void textonStep(Engine&, std::span<const OperandSeen>, StaticStep& step) { step.layOut = ""; }

void cmdTextoff(Engine& e, Operands&) { forceHide(e); }

void cmdTextmode(Engine& e, Operands& op) {
  const int32_t mode = op.number();
  // Hidden while the old mode is still in force. This is the plain hide, so `erasetextwindow` has
  // its say here, unlike in `textoff`.
  if (e.text.window->shown) hideWindow(e);
  e.text.window.edit().textMode = mode;
}

void textmodeStep(Engine& e, std::span<const OperandSeen> ops, StaticStep&) { e.text.window.edit().textMode = ops[0].number; }

void cmdErasetextwindow(Engine& e, Operands& op) { e.text.window.edit().eraseOnEffect = op.number(); }

void cmdDefaultfont(Engine& e, Operands& op) {
  OperandText name;
  op.string(name);
  e.text.defaultFontName = name.view();
}

void cmdLinkcolor(Engine& e, Operands& op) {
  const int32_t r = op.number(), g = op.number(), b = op.number();
  // Channels outside 0..255 are taken to the nearest end rather than wrapped into another colour.
  e.text.window.edit().linkColour = Rgb{channel(r), channel(g), channel(b)};
}

void cmdLookbackflush(Engine& e, Operands&) { lookbackClear(e); }

void cmdClick(Engine& e, Operands&) { clickNoCursor(e); }

void cmdClickpos(Engine& e, Operands& op) {
  // Both variables are settled before the wait and filled after it. If the two operands name the
  // same variable, y is written last.
  const int32_t xv = op.variable(OperandKind::NumVar);
  const int32_t yv = op.variable(OperandKind::NumVar);
  clickNoCursor(e);
  e.script.vars.setNum(xv, e.reader.clickX);
  e.script.vars.setNum(yv, e.reader.clickY);
  e.script.vars.applyLimits();
}

void cmdWait(Engine& e, Operands& op) { timedWait(e, op.number(), false); }
void cmdDelay(Engine& e, Operands& op) { timedWait(e, op.number(), true); }

void cmdAutoclick(Engine& e, Operands& op) {
  const int32_t ms = op.number();
  // Page-at-a-time reading and autoclick exclude each other: the menu's own command switches it off.
  e.platform.queue().dispatch({platform::MsgKind::Command, menu::kDefaultDisplay, 0});
  // A negative time counts as 0, and 0 switches autoclick off.
  e.text.autoclickMs = std::max(ms, 0);
  e.reader.autoclick = e.text.autoclickMs != 0;
}

void cmdAutomodeTime(Engine& e, Operands& op) { e.text.automodeTime = op.number(); }
void cmdModeExt(Engine& e, Operands&) { e.text.modeExt = true; }
void cmdSetcursor(Engine& e, Operands& op) { cursorCommand(e, op, true); }
void cmdAbssetcursor(Engine& e, Operands& op) { cursorCommand(e, op, false); }

void cmdTrap(Engine& e, Operands& op) {
  if (op.alternative() == 0) {
    OperandText word;
    // The word itself is not needed, but it is read so that the operand is consumed. An empty
    // label is what stands for no trap.
    op.keyword(word);
    setTrap(e, "");
    return;
  }
  OperandText label;
  op.label(label);
  setTrap(e, label.view());
  // Button releases and characters already queued are dropped, so input made before the trap was
  // set cannot set it off.
  e.platform.queue().removeAll(platform::kindBit(platform::MsgKind::LButtonUp) | platform::kindBit(platform::MsgKind::Char));
}

void cmdClickvoice(Engine& e, Operands& op) {
  OperandText click, page;
  op.string(click, OperandKind::Sound);
  op.string(page, OperandKind::Sound);
  e.text.clickSound = click.view();
  e.text.pageSound = page.view();
}

}  // namespace zorv::engine
