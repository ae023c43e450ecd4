// The host's script commands: the mouse cursor, and the menu items that scripts can choose.
#pragma once

namespace zorv::engine {

struct Engine;

void cmdMousecursor(Engine&);
void cmdMenuFull(Engine&);
void cmdMenuWindow(Engine&);
void cmdMenuClickPage(Engine&);
void cmdMenuClickDef(Engine&);

}  // namespace zorv::engine
