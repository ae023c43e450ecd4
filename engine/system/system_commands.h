// The script commands of saves, choices, buttons, menus and settings. A row with no handler is not built
// yet: a script using it is told the word is not available yet.
#pragma once

#include "engine/core/commands.h"
#include "engine/system/input_dialog.h"

namespace zorv::engine {

struct Engine;

void cmdGlobalon(Engine& e);
void cmdFilelog(Engine& e);

// The system's hooks: the configuration, global variables, file log and settings files, and the
// fileLog service.
void installSystem(Engine& e);

// The rows of the command table this subsystem owns (a handler of nullptr: not built yet).
inline constexpr CommandRow kSystemCommands[] = {
    {"savenumber", Group::Define, nullptr},
    {"savename", Group::Define, nullptr},
    {"filelog", Group::Define, cmdFilelog},
    {"killmenu", Group::Define, nullptr},
    {"selectcolor", Group::Define, nullptr},
    {"menuselectcolor", Group::Define, nullptr},
    {"selectvoice", Group::Define, nullptr},
    {"menuselectvoice", Group::Define, nullptr},
    {"globalon", Group::Define, cmdGlobalon},
    {"rlookback", Group::Define, nullptr},
    {"roff", Group::Define, nullptr},
    {"rmenu", Group::Define, nullptr},
    {"menusetwindow", Group::Define, nullptr},
    {"inputstr", Group::Game, cmdInputstr},
    {"inputnum", Group::Game, cmdInputnum},
    {"rmode", Group::Game, nullptr},
    {"systemcall", Group::Game, nullptr},
    {"select", Group::Game, nullptr},
    {"selgosub", Group::Game, nullptr},
    {"selnum", Group::Game, nullptr},
    {"btndef", Group::Game, nullptr},
    {"btn", Group::Game, nullptr},
    {"btnwait", Group::Game, nullptr},
    {"btnwait2", Group::Game, nullptr},
    {"tbtnwait", Group::Game, nullptr},
};

}  // namespace zorv::engine
