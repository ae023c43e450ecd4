// The script commands of the system menu.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/commands.h"
#include "engine/core/static_step.h"

namespace zorv::engine {

struct Engine;

void cmdRmenu(Engine&, Operands&);
void cmdRlookback(Engine&, Operands&);
void cmdRoff(Engine&, Operands&);
void cmdRmode(Engine&, Operands&);
void cmdSystemcall(Engine&, Operands&);
void cmdMenusetwindow(Engine&, Operands&);
void cmdKillmenu(Engine&, Operands&);

// The right-click menu holds at most kRightMenuSlots entries: adding one to `count` more ends the run
// with the engine's message. `rmenuStep` applies it for a reader of the scenario.
void checkRightMenuRoom(Engine& e, int32_t count);
void rmenuStep(Engine&, std::span<const OperandSeen>, StaticStep&);

}  // namespace zorv::engine
