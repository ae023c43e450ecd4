// The handlers of the scenario language's own commands: variables, arithmetic, control flow, timers
// and the run itself, with the rules they share with tools that read a scenario without running it.
#pragma once

#include <optional>
#include <span>

#include "engine/core/commands.h"
#include "engine/core/error_box.h"
#include "engine/core/static_step.h"
#include "engine/script/script_text.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

struct Engine;

// Variables and arithmetic.
void cmdMov(Engine&, Operands&);
void cmdAdd(Engine&, Operands&);
void cmdSub(Engine&, Operands&);
void cmdMul(Engine&, Operands&);
void cmdDiv(Engine&, Operands&);
void cmdMod(Engine&, Operands&);
void cmdInc(Engine&, Operands&);
void cmdDec(Engine&, Operands&);
void cmdRnd(Engine&, Operands&);
void cmdRnd2(Engine&, Operands&);
void cmdLen(Engine&, Operands&);
void cmdCmp(Engine&, Operands&);
void cmdGetreg(Engine&, Operands&);
void cmdGetini(Engine&, Operands&);
void cmdNumalias(Engine&, Operands&);
void cmdStralias(Engine&, Operands&);
void cmdIntlimit(Engine&, Operands&);

// Control flow.
void cmdGoto(Engine&, Operands&);
void cmdSkip(Engine&, Operands&);
void cmdGosub(Engine&, Operands&);
void cmdReturn(Engine&, Operands&);
void cmdIf(Engine&, Operands&);
void cmdNotif(Engine&, Operands&);

// Timers, the window and the run.
void cmdResettimer(Engine&, Operands&);
void cmdWaittimer(Engine&, Operands&);
void cmdGettimer(Engine&, Operands&);
void cmdCaption(Engine&, Operands&);
void cmdMesbox(Engine&, Operands&);
void cmdVersionstr(Engine&, Operands&);
void cmdEnd(Engine&, Operands&);
void cmdDefinereset(Engine&, Operands&);
void cmdGame(Engine&, Operands&);

// Where `skip` with `lines` lands from `position` (the start of the line so many lines on, or back);
// nothing when that lies outside the text.
std::optional<int32_t> skipLanding(const ScriptText& text, int32_t position, int32_t lines);

// What `skip`, `game` and the aliases do for a reader of the scenario: where a count written out
// lands, the end of the define block, the alias tables as the engine fills them.
void skipStep(Engine&, std::span<const OperandSeen>, StaticStep&);
void gameStep(Engine&, std::span<const OperandSeen>, StaticStep&);
void numaliasStep(Engine&, std::span<const OperandSeen>, StaticStep&);
void straliasStep(Engine&, std::span<const OperandSeen>, StaticStep&);

// The divisors and moduli the arithmetic refuses.
std::optional<Refusal> divisorRefused(size_t operand, int32_t value);
std::optional<Refusal> moduloRefused(size_t operand, int32_t value);
std::optional<Refusal> rndRefused(size_t operand, int32_t value);

// The engine's messages for a first operand that is not the variable the command stores into.
inline constexpr RefusalOf kFirstNumVarRefusal = firstRefusedWith<title::kSyntax, scripttext::kFirstNumVar>;
inline constexpr RefusalOf kOnlyNumVarRefusal = firstRefusedWith<title::kSyntax, scripttext::kOnlyNumVar>;
inline constexpr RefusalOf kFirstStrVarRefusal = firstRefusedWith<title::kSyntax, scripttext::kFirstStrVar>;
inline constexpr RefusalOf kFirstVarRefusal = firstRefusedWith<title::kSyntax, scripttext::kFirstNumOrStrVar>;

// The rows of the command table this subsystem owns.
inline constexpr CommandRow kScriptCommands[] = {
    {.word = "definereset", .group = Group::Common, .handler = cmdDefinereset, .operands = "", .endsFlow = true},
    {"caption", Group::Common, cmdCaption, "s"},
    {.word = "end", .group = Group::Common, .handler = cmdEnd, .operands = "", .endsFlow = true},
    {"mov", Group::Common, cmdMov, "%,n|$,s", kFirstVarRefusal},
    {"rnd", Group::Common, cmdRnd, "%,n", kFirstNumVarRefusal, rndRefused},
    {"rnd2", Group::Common, cmdRnd2, "%,n,n", kFirstNumVarRefusal},
    {"getreg", Group::Common, cmdGetreg, "$,s,s", kFirstStrVarRefusal},
    {"getini", Group::Common, cmdGetini, "$,s,s,s", kFirstStrVarRefusal},
    {"add", Group::Common, cmdAdd, "%,n|$,s", kFirstVarRefusal},
    {"sub", Group::Common, cmdSub, "%,n", kFirstNumVarRefusal},
    {"inc", Group::Common, cmdInc, "%", kOnlyNumVarRefusal},
    {"dec", Group::Common, cmdDec, "%", kOnlyNumVarRefusal},
    {"mul", Group::Common, cmdMul, "%,n", kFirstNumVarRefusal},
    {"div", Group::Common, cmdDiv, "%,n", kFirstNumVarRefusal, divisorRefused},
    {"mod", Group::Common, cmdMod, "%,n", kFirstNumVarRefusal, moduloRefused},
    {.word = "goto", .group = Group::Common, .handler = cmdGoto, .operands = "l", .endsFlow = true},
    {"skip", Group::Common, cmdSkip, "n", nullptr, nullptr, skipStep},
    {"gosub", Group::Common, cmdGosub, "l"},
    {.word = "return", .group = Group::Common, .handler = cmdReturn, .operands = "", .endsFlow = true},
    {"len", Group::Common, cmdLen, "%,s", kFirstNumVarRefusal},
    {"cmp", Group::Common, cmdCmp, "%,s,s", kFirstNumVarRefusal},
    {"notif", Group::Common, cmdNotif, "?"},
    {"if", Group::Common, cmdIf, "?"},
    {"mesbox", Group::Common, cmdMesbox, "s,s"},
    {"intlimit", Group::Define, cmdIntlimit, "n,n,n"},
    {"versionstr", Group::Define, cmdVersionstr, "s,s"},
    {"stralias", Group::Define, cmdStralias, "t,s", nullptr, nullptr, straliasStep},
    {"numalias", Group::Define, cmdNumalias, "t,n", nullptr, nullptr, numaliasStep},
    {.word = "game", .group = Group::Define, .handler = cmdGame, .operands = "", .step = gameStep, .endsFlow = true},
    {"resettimer", Group::Game, cmdResettimer, ""},
    {"waittimer", Group::Game, cmdWaittimer, "n"},
    {"gettimer", Group::Game, cmdGettimer, "%", kOnlyNumVarRefusal},
};

}  // namespace zorv::engine
