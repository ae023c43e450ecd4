// The host's script commands: the mouse cursor, and the menu items that scripts can choose.
#pragma once

#include "engine/core/commands.h"
#include "engine/core/error_box.h"
#include "engine/host/host_texts.h"

namespace zorv::engine {

struct Engine;

void cmdMousecursor(Engine&, Operands&);
void cmdMenuFull(Engine&, Operands&);
void cmdMenuWindow(Engine&, Operands&);
void cmdMenuClickPage(Engine&, Operands&);
void cmdMenuClickDef(Engine&, Operands&);

// The rows of the command table this subsystem owns.
inline constexpr CommandRow kHostCommands[] = {
    {"mousecursor", Group::Common, cmdMousecursor, "=+off|u",
     refusedWith<title::kError, hosttext::kCursorParameter>},
    {"menu_full", Group::Game, cmdMenuFull, ""},
    {"menu_click_page", Group::Game, cmdMenuClickPage, ""},
    {"menu_click_def", Group::Game, cmdMenuClickDef, ""},
    {"menu_window", Group::Game, cmdMenuWindow, ""},
};

}  // namespace zorv::engine
