// The script commands of the message window, its text, waits and clicks. None is built yet: each row names its word
// and block, so that a script using one is told the word is not available yet.
#pragma once

#include "engine/core/commands.h"

namespace zorv::engine {

struct Engine;

// The rows of the command table this subsystem owns (a handler of nullptr: not built yet).
inline constexpr CommandRow kTextCommands[] = {
    {"mode_ext", Group::Define, nullptr},
    {"automode_time", Group::Define, nullptr},
    {"defaultspeed", Group::Define, nullptr},
    {"lookbackbutton", Group::Define, nullptr},
    {"lookbackcolor", Group::Define, nullptr},
    {"clickstr", Group::Define, nullptr},
    {"defaultfont", Group::Define, nullptr},
    {"lookbackvoice", Group::Define, nullptr},
    {"clickvoice", Group::Define, nullptr},
    {"linkcolor", Group::Define, nullptr},
    {"locate", Group::Game, nullptr},
    {"puttext", Group::Game, nullptr},
    {"autoclick", Group::Game, nullptr},
    {"br", Group::Game, nullptr},
    {"trap", Group::Game, nullptr},
    {"setcursor", Group::Game, nullptr},
    {"abssetcursor", Group::Game, nullptr},
    {"textoff", Group::Game, nullptr},
    {"texton", Group::Game, nullptr},
    {"textclear", Group::Game, nullptr},
    {"textmode", Group::Game, nullptr},
    {"erasetextwindow", Group::Game, nullptr},
    {"delay", Group::Game, nullptr},
    {"wait", Group::Game, nullptr},
    {"textspeed", Group::Game, nullptr},
    {"lookbackflush", Group::Game, nullptr},
    {"click", Group::Game, nullptr},
    {"clickpos", Group::Game, nullptr},
    {"setwindow", Group::Game, nullptr},
};

}  // namespace zorv::engine
