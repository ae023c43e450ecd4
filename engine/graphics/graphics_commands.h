// The script commands of the pictures subsystem, one handler per command word, with the rules they
// share with tools that read a scenario without running it.
#pragma once

#include <span>

#include "engine/core/commands.h"
#include "engine/core/error_box.h"
#include "engine/core/static_step.h"
#include "engine/graphics/graphics_texts.h"
#include "engine/graphics/surface.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

struct Engine;

// Image tags.
void cmdTransmode(Engine&, Operands&);
void cmdBw2a(Engine&, Operands&);

// Layers.
void cmdBg(Engine&, Operands&);
void cmdLd(Engine&, Operands&);
void cmdCl(Engine&, Operands&);
void cmdTal(Engine&, Operands&);
void cmdLsp(Engine&, Operands&);
void cmdLsph(Engine&, Operands&);
void cmdCsp(Engine&, Operands&);
void cmdVsp(Engine&, Operands&);
void cmdMsp(Engine&, Operands&);
void cmdPrint(Engine&, Operands&);
void cmdMonocro(Engine&, Operands&);
void cmdNega(Engine&, Operands&);
void cmdHumanz(Engine&, Operands&);
void cmdUnderline(Engine&, Operands&);
void cmdBgalia(Engine&, Operands&);

// Effects.
void cmdEffect(Engine&, Operands&);
void cmdWindoweffect(Engine&, Operands&);
void cmdEffectblank(Engine&, Operands&);
void cmdQuakex(Engine&, Operands&);
void cmdQuakey(Engine&, Operands&);


// The default mode of image tags a `transmode` word names, and what the command does for a reader
// of the scenario (the pictures it sizes afterwards).
TransMode transModeNamed(std::string_view word);
void transmodeStep(Engine&, std::span<const OperandSeen>, StaticStep&);

// The effect slots a script may define, and the depth of the human layer.
std::optional<Refusal> effectSlotRefused(size_t operand, int32_t value);
std::optional<Refusal> humanzRefused(size_t operand, int32_t value);

// The rows of the command table this subsystem owns.
inline constexpr CommandRow kGraphicsCommands[] = {
    {"bw2a", Group::Common, cmdBw2a, "s"},
    {"windoweffect", Group::Common, cmdWindoweffect, "D"},
    {"effectblank", Group::Define, cmdEffectblank, "n"},
    {"bgalia", Group::Define, cmdBgalia, "n,n,n,n"},
    {"effect", Group::Define, cmdEffect, "n,D", nullptr, effectSlotRefused},
    {"transmode", Group::Define, cmdTransmode, "=leftup/copy/alpha",
     // Any other word makes the command one the engine does not know.
     refusedWith<title::kSyntax, scripttext::kUnknownCommand>, nullptr,
     transmodeStep},
    {"humanz", Group::Define, cmdHumanz, "n", nullptr, humanzRefused},
    {"underline", Group::Define, cmdUnderline, "n"},
    {"quakex", Group::Game, cmdQuakex, "n,n"},
    {"quakey", Group::Game, cmdQuakey, "n,n"},
    {"monocro", Group::Game, cmdMonocro, "c|=off", refusedWith<title::kSyntax, gfxtext::kBadMonocro>},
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
