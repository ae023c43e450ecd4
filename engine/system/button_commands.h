// The script commands of the picture buttons and the text links.
#pragma once

namespace zorv::engine {

struct Engine;

void cmdBtndef(Engine&);
void cmdBtn(Engine&);
void cmdBtnwait(Engine&);
void cmdBtnwait2(Engine&);
void cmdTbtnwait(Engine&);

}  // namespace zorv::engine
