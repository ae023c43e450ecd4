// The script commands of the text choices and their colours and sounds.
#pragma once

#include <span>

#include "engine/core/commands.h"
#include "engine/core/static_step.h"

namespace zorv::engine {

struct Engine;

void cmdSelect(Engine&, Operands&);
void cmdSelgosub(Engine&, Operands&);
void cmdSelnum(Engine&, Operands&);
void cmdSelectcolor(Engine&, Operands&);
void cmdSelectvoice(Engine&, Operands&);
void cmdMenuselectcolor(Engine&, Operands&);
void cmdMenuselectvoice(Engine&, Operands&);

// A choice holds at most kChoiceSlots items: adding one to `kept` more ends the run with the engine's
// message.
void checkChoiceRoom(Engine& e, int32_t kept);
// What `select`/`selgosub` and `selnum` tell a reader of the scenario.
void selectStep(Engine&, std::span<const OperandSeen>, StaticStep&);
void selnumStep(Engine&, std::span<const OperandSeen>, StaticStep&);

// The choices' start values at every start-up sequence (the reset keeps colours and sounds).
void startChoices(Engine& e);

}  // namespace zorv::engine
