// The script commands of saves, choices, buttons, menus and settings. A row without a handler names a word
// not built yet, so that a script using one is told the word is not available yet.
#pragma once

#include "engine/core/commands.h"
#include "engine/system/button_commands.h"
#include "engine/system/choice_commands.h"

namespace zorv::engine {

struct Engine;

// The rows of the command table this subsystem owns (a handler of nullptr: not built yet).
inline constexpr CommandRow kSystemCommands[] = {
    {"savenumber", Group::Define, nullptr},
    {"savename", Group::Define, nullptr},
    {"filelog", Group::Define, nullptr},
    {"killmenu", Group::Define, nullptr},
    {"selectcolor", Group::Define, cmdSelectcolor},
    {"menuselectcolor", Group::Define, cmdMenuselectcolor},
    {"selectvoice", Group::Define, cmdSelectvoice},
    {"menuselectvoice", Group::Define, cmdMenuselectvoice},
    {"globalon", Group::Define, nullptr},
    {"rlookback", Group::Define, nullptr},
    {"roff", Group::Define, nullptr},
    {"rmenu", Group::Define, nullptr},
    {"menusetwindow", Group::Define, nullptr},
    {"inputstr", Group::Game, nullptr},
    {"inputnum", Group::Game, nullptr},
    {"rmode", Group::Game, nullptr},
    {"systemcall", Group::Game, nullptr},
    {"select", Group::Game, cmdSelect},
    {"selgosub", Group::Game, cmdSelgosub},
    {"selnum", Group::Game, cmdSelnum},
    {"btndef", Group::Game, cmdBtndef},
    {"btn", Group::Game, cmdBtn},
    {"btnwait", Group::Game, cmdBtnwait},
    {"btnwait2", Group::Game, cmdBtnwait2},
    {"tbtnwait", Group::Game, cmdTbtnwait},
};

}  // namespace zorv::engine
