// The script commands of saves, choices, buttons, menus and settings.
#pragma once

#include "engine/core/commands.h"
#include "engine/core/error_box.h"
#include "engine/system/choice_texts.h"
#include "engine/system/input_texts.h"
#include "engine/system/system_menu_texts.h"
#include "engine/system/button_commands.h"
#include "engine/system/choice_commands.h"
#include "engine/system/input_dialog.h"
#include "engine/system/save_slots.h"
#include "engine/system/system_menu_commands.h"

namespace zorv::engine {

// Ties each script word of this subsystem to the function that runs it, in one constant table. A
// row gives the word, its Define or Game group, the handler and the operand pattern, then optional
// refusal checks and a step function. The fields are positional, so a nullptr holds the place of
// an unused one before a later one; select names its fields instead, to reach endsFlow, which
// selgosub leaves unset though it shares the pattern and selectStep. A check and its handler can
// split the work: savenumber 21 is refused by saveSlotsRefused, while -3 passes it and
// cmdSavenumber raises it to 0.
struct Engine;

// Must be declared ahead of kSystemCommands, whose constant initializer takes its address; the
// signature has to stay the one CommandRow's handler field accepts.
void cmdGlobalon(Engine&, Operands&);
// Its row has an empty operand pattern and no check or step, so nothing in the table but the
// Define group limits its use.
void cmdFilelog(Engine&, Operands&);


// The rows of the command table this subsystem owns.
inline constexpr CommandRow kSystemCommands[] = {
    {"savenumber", Group::Define, cmdSavenumber, "n", nullptr, saveSlotsRefused},
    {"savename", Group::Define, cmdSavename, "s,s,s"},
    {"filelog", Group::Define, cmdFilelog, ""},
    {"killmenu", Group::Define, cmdKillmenu, "n"},
    {"selectcolor", Group::Define, cmdSelectcolor, "c,c", refusedWith<title::kError, choicetext::kBadSelectColour>},
    {"menuselectcolor", Group::Define, cmdMenuselectcolor, "c,c,c", refusedWith<title::kError, choicetext::kBadMenuSelectColour>},
    {"selectvoice", Group::Define, cmdSelectvoice, "a,a,a"},
    {"menuselectvoice", Group::Define, cmdMenuselectvoice, "a,a,a,a,a,a,a"},
    {"globalon", Group::Define, cmdGlobalon, ""},
    {"rlookback", Group::Define, cmdRlookback, ""},
    {"roff", Group::Define, cmdRoff, ""},
    {"rmenu", Group::Define, cmdRmenu, "{^s,(=+lookback/windowerase/reset/skip/load/save|s)}",
     refusedWith<title::kError, menutext::kBadRmenu>, nullptr, rmenuStep},
    {"menusetwindow", Group::Define, cmdMenusetwindow, "n,n,n,n,n,n[,[(c|n|s)]]"},
    {"inputstr", Group::Game, cmdInputstr, "$,s,n,n[,n,n,n,n]", firstRefusedWith<title::kSyntax, inputtext::kInputstrNeedsStr>},
    {"inputnum", Group::Game, cmdInputnum, "%,s[,n,n,n,n]", firstRefusedWith<title::kSyntax, inputtext::kInputnumNeedsNum>},
    {"rmode", Group::Game, cmdRmode, "n"},
    {"systemcall", Group::Game, cmdSystemcall, "(=+lookback/windowerase/reset/skip/load/save|s)",
     refusedWith<title::kError, menutext::kBadSystemcall>},
    {.word = "select", .group = Group::Game, .handler = cmdSelect, .operands = "{^s,^l}", .step = selectStep,
     .endsFlow = true},
    {"selgosub", Group::Game, cmdSelgosub, "{^s,^l}", nullptr, nullptr, selectStep},
    {"selnum", Group::Game, cmdSelnum, "%,{^s}", firstRefusedWith<title::kSyntax, choicetext::kSelnumNotVariable>, nullptr, selnumStep},
    {"btndef", Group::Game, cmdBtndef, "i", nullptr, nullptr, btndefStep},
    {"btn", Group::Game, cmdBtn, "n,n,n,n,n,n,n", nullptr, nullptr, btnStep},
    {"btnwait", Group::Game, cmdBtnwait, "%", refusedWith<title::kSyntax, choicetext::kBtnwaitNotVariable>, nullptr, btnwaitStep},
    {"btnwait2", Group::Game, cmdBtnwait2, "%", refusedWith<title::kSyntax, choicetext::kBtnwaitNotVariable>},
    {"tbtnwait", Group::Game, cmdTbtnwait, "%", refusedWith<title::kSyntax, choicetext::kTbtnwaitNotVariable>},
};

}  // namespace zorv::engine
