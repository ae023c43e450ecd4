// The handlers of the scenario language's own commands: variables, arithmetic, control flow, timers
// and the run itself. Each reads its operands at the ScriptPosition.
#pragma once

#include "engine/core/commands.h"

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

// The rows of the command table this subsystem owns.
inline constexpr CommandRow kScriptCommands[] = {
    {"definereset", Group::Common, cmdDefinereset, ""},
    {"caption", Group::Common, cmdCaption, "s"},
    {"end", Group::Common, cmdEnd, ""},
    {"mov", Group::Common, cmdMov, "%,n|$,s"},
    {"rnd", Group::Common, cmdRnd, "%,n"},
    {"rnd2", Group::Common, cmdRnd2, "%,n,n"},
    {"getreg", Group::Common, cmdGetreg, "$,s,s"},
    {"getini", Group::Common, cmdGetini, "$,s,s,s"},
    {"add", Group::Common, cmdAdd, "%,n|$,s"},
    {"sub", Group::Common, cmdSub, "%,n"},
    {"inc", Group::Common, cmdInc, "%"},
    {"dec", Group::Common, cmdDec, "%"},
    {"mul", Group::Common, cmdMul, "%,n"},
    {"div", Group::Common, cmdDiv, "%,n"},
    {"mod", Group::Common, cmdMod, "%,n"},
    {"goto", Group::Common, cmdGoto, "l"},
    {"skip", Group::Common, cmdSkip, "n"},
    {"gosub", Group::Common, cmdGosub, "l"},
    {"return", Group::Common, cmdReturn, ""},
    {"len", Group::Common, cmdLen, "%,s"},
    {"cmp", Group::Common, cmdCmp, "%,s,s"},
    {"notif", Group::Common, cmdNotif, "?"},
    {"if", Group::Common, cmdIf, "?"},
    {"mesbox", Group::Common, cmdMesbox, "s,s"},
    {"intlimit", Group::Define, cmdIntlimit, "n,n,n"},
    {"versionstr", Group::Define, cmdVersionstr, "s,s"},
    {"stralias", Group::Define, cmdStralias, "t,s"},
    {"numalias", Group::Define, cmdNumalias, "t,n"},
    {"game", Group::Define, cmdGame, ""},
    {"resettimer", Group::Game, cmdResettimer, ""},
    {"waittimer", Group::Game, cmdWaittimer, "n"},
    {"gettimer", Group::Game, cmdGettimer, "%"},
};

}  // namespace zorv::engine
