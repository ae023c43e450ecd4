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

// The rows of the command table this subsystem owns (a handler of nullptr: not built yet).
inline constexpr CommandRow kScriptCommands[] = {
    {"definereset", Group::Common, cmdDefinereset},
    {"caption", Group::Common, cmdCaption},
    {"end", Group::Common, cmdEnd},
    {"mov", Group::Common, cmdMov},
    {"rnd", Group::Common, cmdRnd},
    {"rnd2", Group::Common, cmdRnd2},
    {"getreg", Group::Common, cmdGetreg},
    {"getini", Group::Common, cmdGetini},
    {"add", Group::Common, cmdAdd},
    {"sub", Group::Common, cmdSub},
    {"inc", Group::Common, cmdInc},
    {"dec", Group::Common, cmdDec},
    {"mul", Group::Common, cmdMul},
    {"div", Group::Common, cmdDiv},
    {"mod", Group::Common, cmdMod},
    {"goto", Group::Common, cmdGoto},
    {"skip", Group::Common, cmdSkip},
    {"gosub", Group::Common, cmdGosub},
    {"return", Group::Common, cmdReturn},
    {"len", Group::Common, cmdLen},
    {"cmp", Group::Common, cmdCmp},
    {"notif", Group::Common, cmdNotif},
    {"if", Group::Common, cmdIf},
    {"mesbox", Group::Common, cmdMesbox},
    {"intlimit", Group::Define, cmdIntlimit},
    {"versionstr", Group::Define, cmdVersionstr},
    {"stralias", Group::Define, cmdStralias},
    {"numalias", Group::Define, cmdNumalias},
    {"game", Group::Define, cmdGame},
    {"resettimer", Group::Game, cmdResettimer},
    {"waittimer", Group::Game, cmdWaittimer},
    {"gettimer", Group::Game, cmdGettimer},
};

}  // namespace zorv::engine
