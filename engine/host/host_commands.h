// The host's script commands: the mouse cursor, and the menu items that scripts can choose.
#pragma once

#include "engine/core/commands.h"

namespace zorv::engine {

struct Engine;

void cmdMousecursor(Engine&);
void cmdMenuFull(Engine&);
void cmdMenuWindow(Engine&);
void cmdMenuClickPage(Engine&);
void cmdMenuClickDef(Engine&);

// The rows of the command table this subsystem owns.
inline constexpr CommandRow kHostCommands[] = {
    {"mousecursor", Group::Common, cmdMousecursor, "=off|u"},
    {"menu_full", Group::Game, cmdMenuFull, ""},
    {"menu_click_page", Group::Game, cmdMenuClickPage, ""},
    {"menu_click_def", Group::Game, cmdMenuClickDef, ""},
    {"menu_window", Group::Game, cmdMenuWindow, ""},
};

}  // namespace zorv::engine
