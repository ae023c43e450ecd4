// The script commands of the message window, its text, waits and clicks; each reads its own operands
// at the ScriptPosition.
#pragma once

#include "engine/core/commands.h"

namespace zorv::engine {

struct Engine;

void cmdSetwindow(Engine&);
void cmdTextspeed(Engine&);
void cmdDefaultspeed(Engine&);
void cmdClickstr(Engine&);
void cmdBr(Engine&);
void cmdLocate(Engine&);
void cmdPuttext(Engine&);
void cmdTextclear(Engine&);
void cmdTexton(Engine&);
void cmdTextoff(Engine&);
void cmdTextmode(Engine&);
void cmdErasetextwindow(Engine&);
void cmdDefaultfont(Engine&);
void cmdLinkcolor(Engine&);
void cmdLookbackflush(Engine&);
void cmdLookbackbutton(Engine&);
void cmdLookbackcolor(Engine&);
void cmdLookbackvoice(Engine&);

void cmdClick(Engine&);
void cmdClickpos(Engine&);
void cmdWait(Engine&);
void cmdDelay(Engine&);
void cmdAutoclick(Engine&);
void cmdAutomodeTime(Engine&);
void cmdModeExt(Engine&);
void cmdSetcursor(Engine&);
void cmdAbssetcursor(Engine&);
void cmdTrap(Engine&);
void cmdClickvoice(Engine&);


// The rows of the command table this subsystem owns.
inline constexpr CommandRow kTextCommands[] = {
    {"mode_ext", Group::Define, cmdModeExt, ""},
    {"automode_time", Group::Define, cmdAutomodeTime, "n"},
    {"defaultspeed", Group::Define, cmdDefaultspeed, "n,n,n"},
    {"lookbackbutton", Group::Define, cmdLookbackbutton, "i,i,i,i"},
    {"lookbackcolor", Group::Define, cmdLookbackcolor, "c"},
    {"clickstr", Group::Define, cmdClickstr, "s,n"},
    {"defaultfont", Group::Define, cmdDefaultfont, "s"},
    {"lookbackvoice", Group::Define, cmdLookbackvoice, "a"},
    {"clickvoice", Group::Define, cmdClickvoice, "a,a"},
    {"linkcolor", Group::Define, cmdLinkcolor, "n,n,n"},
    {"locate", Group::Game, cmdLocate, "n,n"},
    {"puttext", Group::Game, cmdPuttext, "s"},
    {"autoclick", Group::Game, cmdAutoclick, "n"},
    {"br", Group::Game, cmdBr, ""},
    {"trap", Group::Game, cmdTrap, "=off|l"},
    {"setcursor", Group::Game, cmdSetcursor, "n,i,n,n"},
    {"abssetcursor", Group::Game, cmdAbssetcursor, "n,i,n,n"},
    {"textoff", Group::Game, cmdTextoff, ""},
    {"texton", Group::Game, cmdTexton, ""},
    {"textclear", Group::Game, cmdTextclear, ""},
    {"textmode", Group::Game, cmdTextmode, "n"},
    {"erasetextwindow", Group::Game, cmdErasetextwindow, "n"},
    {"delay", Group::Game, cmdDelay, "n"},
    {"wait", Group::Game, cmdWait, "n"},
    {"textspeed", Group::Game, cmdTextspeed, "n"},
    {"lookbackflush", Group::Game, cmdLookbackflush, ""},
    {"click", Group::Game, cmdClick, ""},
    {"clickpos", Group::Game, cmdClickpos, "%,%"},
    {"setwindow", Group::Game, cmdSetwindow, "n,n,n,n,n,n,n,n,n,n,n,(c,n,n,n,n|i,n,n)"},
};

}  // namespace zorv::engine
