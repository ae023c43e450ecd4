// The script commands of music, sound effects and movies. None is built yet: each row names its word
// and block, so that a script using one is told the word is not available yet.
#pragma once

#include "engine/core/commands.h"

namespace zorv::engine {

struct Engine;

// The rows of the command table this subsystem owns (a handler of nullptr: not built yet).
inline constexpr CommandRow kMediaCommands[] = {
    {"soundpressplgin", Group::Define, nullptr},
    {"cdfadeout", Group::Define, nullptr},
    {"spi", Group::Define, nullptr},
    {"arc", Group::Define, nullptr},
    {"mp3", Group::Game, nullptr},
    {"mp3loop", Group::Game, nullptr},
    {"avi", Group::Game, nullptr},
    {"play", Group::Game, nullptr},
    {"playonce", Group::Game, nullptr},
    {"stop", Group::Game, nullptr},
    {"wave", Group::Game, nullptr},
    {"wavestop", Group::Game, nullptr},
    {"playstop", Group::Game, nullptr},
    {"waveloop", Group::Game, nullptr},
};

}  // namespace zorv::engine
