// The host's script commands: the menu items that scripts can choose.
#pragma once

namespace zorv::engine {

struct Engine;

void cmdMenuFull(Engine&);
void cmdMenuWindow(Engine&);
void cmdMenuClickPage(Engine&);
void cmdMenuClickDef(Engine&);

}  // namespace zorv::engine
