// The script commands of the picture buttons and the text links.
#pragma once

#include "engine/core/commands.h"

namespace zorv::engine {

struct Engine;

void cmdBtndef(Engine&, Operands&);
void cmdBtn(Engine&, Operands&);
void cmdBtnwait(Engine&, Operands&);
void cmdBtnwait2(Engine&, Operands&);
void cmdTbtnwait(Engine&, Operands&);

}  // namespace zorv::engine
