// The script commands of the picture buttons and the text links.
#pragma once

#include <span>

#include "engine/core/commands.h"
#include "engine/core/static_step.h"

namespace zorv::engine {

struct Engine;

void cmdBtndef(Engine&, Operands&);
void cmdBtn(Engine&, Operands&);
void cmdBtnwait(Engine&, Operands&);
void cmdBtnwait2(Engine&, Operands&);
void cmdTbtnwait(Engine&, Operands&);

// The table holds at most kButtonSlots buttons: one more ends the run with the engine's message.
void checkButtonRoom(Engine& e);
void btndefStep(Engine&, std::span<const OperandSeen>, StaticStep&);
void btnStep(Engine&, std::span<const OperandSeen>, StaticStep&);
void btnwaitStep(Engine&, std::span<const OperandSeen>, StaticStep&);

}  // namespace zorv::engine
