// Commands about the run itself: timers, the window's title and boxes, the version box, the end of
// the define block, the restart and the end of the program.

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/core/message_pump.h"
#include "engine/script/operands.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

void cmdResettimer(Engine& e, Operands&) { e.script.timerBase = e.platform.clock().now(); }

void cmdWaittimer(Engine& e, Operands& op) {
  uint32_t target = e.script.timerBase + static_cast<uint32_t>(op.number());
  Hook animateTick = e.hooks.animateTick.call;
  // Clicks do not end this wait; messages are still handled so the window stays alive, and between
  // them the program sleeps in the platform rather than polling.
  pumpOneMessage(e);
  while (!e.reader.warping && static_cast<int32_t>(e.platform.clock().now() - target) < 0) {
    platform::Message m;
    pumpOneBefore(e, target, m);
    animateTick(e);
  }
}

void cmdGettimer(Engine& e, Operands& op) {
  int32_t v = op.variable(OperandKind::NumVar);
  e.script.vars.setNum(v, static_cast<int32_t>(e.platform.clock().now() - e.script.timerBase));
  e.script.vars.applyLimits();
}

void cmdCaption(Engine& e, Operands& op) {
  OperandText text;
  op.string(text);
  e.platform.window().setTitle(text.view());
  e.script.caption = std::string(text.view());
}

void cmdMesbox(Engine& e, Operands& op) {
  OperandText text, boxTitle;
  op.string(text);
  op.string(boxTitle);
  if (e.reader.warping) return;  // a box on the way is answered unseen
  // The music timer rests while the box is open.
  e.platform.queue().killTimer(kMusicTimer);
  e.platform.window().messageBox(boxTitle.view(), text.view(), platform::Buttons::Ok);
  e.platform.queue().setTimer(kMusicTimer, kMusicTimerPeriodMs);
}

void cmdVersionstr(Engine& e, Operands& op) {
  OperandText first, second;
  op.string(first);
  op.string(second);
  e.script.versionLine1 = first.view();
  e.script.versionLine2 = second.view();
}

void cmdEnd(Engine& e, Operands&) { endProgram(e); }

void cmdDefinereset(Engine& e, Operands&) { e.script.restart = true; }

// What ends the define block for the other subsystems follows in the start-up sequence's afterDefine.
void cmdGame(Engine& e, Operands&) { e.script.endOfDefine = true; }
void gameStep(Engine& e, std::span<const OperandSeen>, StaticStep&) { e.script.endOfDefine = true; }

}  // namespace zorv::engine
