// The script commands of saves, choices, buttons, menus and settings.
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

// The rows of the command table this subsystem owns.
inline constexpr CommandRow kSystemCommands[] = {
    {"savenumber", Group::Define, cmdSavenumber, "n"},
    {"savename", Group::Define, cmdSavename, "s,s,s"},
    {"filelog", Group::Define, cmdFilelog, ""},
    {"killmenu", Group::Define, cmdKillmenu, "n"},
    {"selectcolor", Group::Define, cmdSelectcolor, "c,c"},
    {"menuselectcolor", Group::Define, cmdMenuselectcolor, "c,c,c"},
    {"selectvoice", Group::Define, cmdSelectvoice, "a,a,a"},
    {"menuselectvoice", Group::Define, cmdMenuselectvoice, "a,a,a,a,a,a,a"},
    {"globalon", Group::Define, cmdGlobalon, ""},
    {"rlookback", Group::Define, cmdRlookback, ""},
    {"roff", Group::Define, cmdRoff, ""},
    {"rmenu", Group::Define, cmdRmenu, "{^s,(=lookback/windowerase/reset/skip/load/save|s)}"},
    {"menusetwindow", Group::Define, cmdMenusetwindow, "n,n,n,n,n,n[,[(c|n|s)]]"},
    {"inputstr", Group::Game, cmdInputstr, "$,s,n,n[,n,n,n,n]"},
    {"inputnum", Group::Game, cmdInputnum, "%,s[,n,n,n,n]"},
    {"rmode", Group::Game, cmdRmode, "n"},
    {"systemcall", Group::Game, cmdSystemcall, "(=lookback/windowerase/reset/skip/load/save|s)"},
    {"select", Group::Game, cmdSelect, "{^s,^l}"},
    {"selgosub", Group::Game, cmdSelgosub, "{^s,^l}"},
    {"selnum", Group::Game, cmdSelnum, "%,{^s}"},
    {"btndef", Group::Game, cmdBtndef, "i"},
    {"btn", Group::Game, cmdBtn, "n,n,n,n,n,n,n"},
    {"btnwait", Group::Game, cmdBtnwait, "%"},
    {"btnwait2", Group::Game, cmdBtnwait2, "%"},
    {"tbtnwait", Group::Game, cmdTbtnwait, "%"},
};

}  // namespace zorv::engine
