// The script commands of the text choices and their colours and sounds; each reads its own operands
// at the ScriptPosition.
#pragma once

namespace zorv::engine {

struct Engine;

void cmdSelect(Engine&);
void cmdSelgosub(Engine&);
void cmdSelnum(Engine&);
void cmdSelectcolor(Engine&);
void cmdSelectvoice(Engine&);
void cmdMenuselectcolor(Engine&);
void cmdMenuselectvoice(Engine&);

// The choices' start values at every start-up sequence (the reset keeps colours and sounds).
void startChoices(Engine& e);

}  // namespace zorv::engine
