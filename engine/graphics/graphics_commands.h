// The script commands of the pictures subsystem, one handler per command word; each reads its own
// operands at the ScriptPosition.
#pragma once

#include "engine/core/commands.h"

namespace zorv::engine {

struct Engine;

// Image tags.
void cmdTransmode(Engine&);
void cmdBw2a(Engine&);

// Layers.
void cmdBg(Engine&);
void cmdLd(Engine&);
void cmdCl(Engine&);
void cmdTal(Engine&);
void cmdLsp(Engine&);
void cmdLsph(Engine&);
void cmdCsp(Engine&);
void cmdVsp(Engine&);
void cmdMsp(Engine&);
void cmdPrint(Engine&);
void cmdMonocro(Engine&);
void cmdNega(Engine&);
void cmdHumanz(Engine&);
void cmdUnderline(Engine&);
void cmdBgalia(Engine&);

// Effects.
void cmdEffect(Engine&);
void cmdWindoweffect(Engine&);
void cmdEffectblank(Engine&);
void cmdQuakex(Engine&);
void cmdQuakey(Engine&);


// The rows of the command table this subsystem owns.
inline constexpr CommandRow kGraphicsCommands[] = {
    {"bw2a", Group::Common, cmdBw2a, "s"},
    {"windoweffect", Group::Common, cmdWindoweffect, "D"},
    {"effectblank", Group::Define, cmdEffectblank, "n"},
    {"bgalia", Group::Define, cmdBgalia, "n,n,n,n"},
    {"effect", Group::Define, cmdEffect, "n,D"},
    {"transmode", Group::Define, cmdTransmode, "=leftup/copy/alpha"},
    {"humanz", Group::Define, cmdHumanz, "n"},
    {"underline", Group::Define, cmdUnderline, "n"},
    {"quakex", Group::Game, cmdQuakex, "n,n"},
    {"quakey", Group::Game, cmdQuakey, "n,n"},
    {"monocro", Group::Game, cmdMonocro, "c|=off"},
    {"nega", Group::Game, cmdNega, "n"},
    {"bg", Group::Game, cmdBg, "(c|=black/white|i),e"},
    {"ld", Group::Game, cmdLd, "(=l/c/r,i,e|L,e)"},
    {"tal", Group::Game, cmdTal, "L,n,e"},
    {"lsph", Group::Game, cmdLsph, "n,i,n,n[,n]"},
    {"lsp", Group::Game, cmdLsp, "n,i,n,n[,n]"},
    {"csp", Group::Game, cmdCsp, "n"},
    {"vsp", Group::Game, cmdVsp, "n,n"},
    {"msp", Group::Game, cmdMsp, "n,n,n[,n]"},
    {"cl", Group::Game, cmdCl, "L,e"},
    {"print", Group::Game, cmdPrint, "e"},
};

}  // namespace zorv::engine
