// Commands about the run itself: timers, the window's title and boxes, the version box, the end of
// the define block, the restart and the end of the program.

#include "engine/host/engine.h"
#include "engine/host/lifecycle.h"
#include "engine/host/menu.h"
#include "engine/host/window_proc.h"
#include "engine/script/reader.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_messages.h"

namespace zorv::engine {

void cmdResettimer(Engine& e) { e.script.timerBase = e.platform.clock().now(); }

void cmdWaittimer(Engine& e) {
  uint32_t target = e.script.timerBase + static_cast<uint32_t>(readNumberOperand(e));
  Hook animateTick = e.host.hooks.animateTick;
  // Clicks do not end this wait; messages are still handled so the window stays alive.
  pumpOneMessage(e);
  while (e.platform.clock().now() < target) {
    pumpOneMessage(e);
    if (animateTick) animateTick(e);
  }
}

void cmdGettimer(Engine& e) {
  int32_t v = readVariableOperand(e, true, false, msg::kOnlyNumVar, "gettimer").index;
  e.script.vars.setNum(v, static_cast<int32_t>(e.platform.clock().now() - e.script.timerBase));
  e.script.vars.applyLimits();
}

void cmdCaption(Engine& e) {
  OperandText text;
  readStringOperand(e, text);
  e.platform.window().setTitle(text.view());
}

void cmdMesbox(Engine& e) {
  OperandText text, boxTitle;
  readStringOperand(e, text);
  expectComma(e);
  readStringOperand(e, boxTitle);
  // The music timer rests while the box is open.
  e.platform.queue().killTimer(kMusicTimer);
  e.platform.window().messageBox(boxTitle.view(), text.view(), platform::Buttons::Ok);
  e.platform.queue().setTimer(kMusicTimer, kMusicTimerPeriodMs);
}

void cmdVersionstr(Engine& e) {
  OperandText first, second;
  readStringOperand(e, first);
  expectComma(e);
  readStringOperand(e, second);
  e.script.versionLine1 = first.view();
  e.script.versionLine2 = second.view();
}

void cmdEnd(Engine& e) { destroyWindow(e); }

void cmdDefinereset(Engine& e) { e.script.restart = true; }

void cmdGame(Engine& e) {
  e.script.endOfDefine = true;
  // The text window takes the face from the menu font at the reset that follows.
  e.host.menuFontName = e.host.defaultFontName;
  if (!e.host.modeExt) e.platform.window().menuBar().remove(menu::kAutoMode);
}

}  // namespace zorv::engine
