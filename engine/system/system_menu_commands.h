// The script commands of the system menu.
#pragma once

namespace zorv::engine {

struct Engine;

void cmdRmenu(Engine&);
void cmdRlookback(Engine&);
void cmdRoff(Engine&);
void cmdRmode(Engine&);
void cmdSystemcall(Engine&);
void cmdMenusetwindow(Engine&);
void cmdKillmenu(Engine&);

}  // namespace zorv::engine
