// The handlers of the scenario language's own commands: variables, arithmetic, control flow, timers
// and the run itself. Each reads its operands at the ScriptPosition.
#pragma once

namespace zorv::engine {

struct Engine;

// Variables and arithmetic.
void cmdMov(Engine&);
void cmdAdd(Engine&);
void cmdSub(Engine&);
void cmdMul(Engine&);
void cmdDiv(Engine&);
void cmdMod(Engine&);
void cmdInc(Engine&);
void cmdDec(Engine&);
void cmdRnd(Engine&);
void cmdRnd2(Engine&);
void cmdLen(Engine&);
void cmdCmp(Engine&);
void cmdGetreg(Engine&);
void cmdGetini(Engine&);
void cmdNumalias(Engine&);
void cmdStralias(Engine&);
void cmdIntlimit(Engine&);

// Control flow.
void cmdGoto(Engine&);
void cmdSkip(Engine&);
void cmdGosub(Engine&);
void cmdReturn(Engine&);
void cmdIf(Engine&);
void cmdNotif(Engine&);

// Timers, the window and the run.
void cmdResettimer(Engine&);
void cmdWaittimer(Engine&);
void cmdGettimer(Engine&);
void cmdCaption(Engine&);
void cmdMesbox(Engine&);
void cmdVersionstr(Engine&);
void cmdEnd(Engine&);
void cmdDefinereset(Engine&);
void cmdGame(Engine&);

}  // namespace zorv::engine
