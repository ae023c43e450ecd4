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

// The hooks of the host's sequences and window procedure (engine/core/hooks.h).
void installGraphics(Engine&);

// The rows of the command table this subsystem owns (a handler of nullptr: not built yet).
inline constexpr CommandRow kGraphicsCommands[] = {
    {"bw2a", Group::Common, cmdBw2a},
    {"windoweffect", Group::Common, cmdWindoweffect},
    {"effectblank", Group::Define, cmdEffectblank},
    {"bgalia", Group::Define, cmdBgalia},
    {"effect", Group::Define, cmdEffect},
    {"transmode", Group::Define, cmdTransmode},
    {"humanz", Group::Define, cmdHumanz},
    {"underline", Group::Define, cmdUnderline},
    {"quakex", Group::Game, cmdQuakex},
    {"quakey", Group::Game, cmdQuakey},
    {"monocro", Group::Game, cmdMonocro},
    {"nega", Group::Game, cmdNega},
    {"bg", Group::Game, cmdBg},
    {"ld", Group::Game, cmdLd},
    {"tal", Group::Game, cmdTal},
    {"lsph", Group::Game, cmdLsph},
    {"lsp", Group::Game, cmdLsp},
    {"csp", Group::Game, cmdCsp},
    {"vsp", Group::Game, cmdVsp},
    {"msp", Group::Game, cmdMsp},
    {"cl", Group::Game, cmdCl},
    {"print", Group::Game, cmdPrint},
};

}  // namespace zorv::engine
