// The script commands of saves, choices, buttons, menus and settings. A row with no handler is not built
// yet: a script using it is told the word is not available yet.
#pragma once

#include "engine/core/commands.h"
#include "engine/system/button_commands.h"
#include "engine/system/choice_commands.h"
#include "engine/system/input_dialog.h"
#include "engine/system/save_slots.h"
#include "engine/system/system_menu_commands.h"

namespace zorv::engine {

struct Engine;

void cmdGlobalon(Engine& e);
void cmdFilelog(Engine& e);

// The system's hooks: the configuration, global variables, file log and settings files, and the
// fileLog service.
void installSystem(Engine& e);

// The rows of the command table this subsystem owns (a handler of nullptr: not built yet).
inline constexpr CommandRow kSystemCommands[] = {
    {"savenumber", Group::Define, cmdSavenumber},
    {"savename", Group::Define, cmdSavename},
    {"filelog", Group::Define, cmdFilelog},
    {"killmenu", Group::Define, cmdKillmenu},
    {"selectcolor", Group::Define, cmdSelectcolor},
    {"menuselectcolor", Group::Define, cmdMenuselectcolor},
    {"selectvoice", Group::Define, cmdSelectvoice},
    {"menuselectvoice", Group::Define, cmdMenuselectvoice},
    {"globalon", Group::Define, cmdGlobalon},
    {"rlookback", Group::Define, cmdRlookback},
    {"roff", Group::Define, cmdRoff},
    {"rmenu", Group::Define, cmdRmenu},
    {"menusetwindow", Group::Define, cmdMenusetwindow},
    {"inputstr", Group::Game, cmdInputstr},
    {"inputnum", Group::Game, cmdInputnum},
    {"rmode", Group::Game, cmdRmode},
    {"systemcall", Group::Game, cmdSystemcall},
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
