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

// The hooks of the host's sequences, the statement loop and the pictures (engine/core/hooks.h).
void installText(Engine&);

// The rows of the command table this subsystem owns (a handler of nullptr: not built yet).
inline constexpr CommandRow kTextCommands[] = {
    {"mode_ext", Group::Define, cmdModeExt},
    {"automode_time", Group::Define, cmdAutomodeTime},
    {"defaultspeed", Group::Define, cmdDefaultspeed},
    {"lookbackbutton", Group::Define, cmdLookbackbutton},
    {"lookbackcolor", Group::Define, cmdLookbackcolor},
    {"clickstr", Group::Define, cmdClickstr},
    {"defaultfont", Group::Define, cmdDefaultfont},
    {"lookbackvoice", Group::Define, cmdLookbackvoice},
    {"clickvoice", Group::Define, cmdClickvoice},
    {"linkcolor", Group::Define, cmdLinkcolor},
    {"locate", Group::Game, cmdLocate},
    {"puttext", Group::Game, cmdPuttext},
    {"autoclick", Group::Game, cmdAutoclick},
    {"br", Group::Game, cmdBr},
    {"trap", Group::Game, cmdTrap},
    {"setcursor", Group::Game, cmdSetcursor},
    {"abssetcursor", Group::Game, cmdAbssetcursor},
    {"textoff", Group::Game, cmdTextoff},
    {"texton", Group::Game, cmdTexton},
    {"textclear", Group::Game, cmdTextclear},
    {"textmode", Group::Game, cmdTextmode},
    {"erasetextwindow", Group::Game, cmdErasetextwindow},
    {"delay", Group::Game, cmdDelay},
    {"wait", Group::Game, cmdWait},
    {"textspeed", Group::Game, cmdTextspeed},
    {"lookbackflush", Group::Game, cmdLookbackflush},
    {"click", Group::Game, cmdClick},
    {"clickpos", Group::Game, cmdClickpos},
    {"setwindow", Group::Game, cmdSetwindow},
};

}  // namespace zorv::engine
