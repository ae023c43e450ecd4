// The script commands of music, sound effects and movies, one handler per command word; each reads its
// own operands at the ScriptPosition.
#pragma once

#include "engine/core/commands.h"

namespace zorv::engine {

struct Engine;

// CD music and MIDI.
void cmdPlay(Engine&);
void cmdPlayonce(Engine&);
void cmdStop(Engine&);
void cmdPlaystop(Engine&);
void cmdCdfadeout(Engine&);
// WAVE.
void cmdWave(Engine&);
void cmdWaveloop(Engine&);
void cmdWavestop(Engine&);
// MP3.
void cmdMp3(Engine&);
void cmdMp3loop(Engine&);
// Movies.
void cmdAvi(Engine&);
// Plug-in registrations.
void cmdSpi(Engine&);
void cmdArc(Engine&);
void cmdSoundpressplgin(Engine&);

// The rows of the command table this subsystem owns.
inline constexpr CommandRow kMediaCommands[] = {
    {"soundpressplgin", Group::Define, cmdSoundpressplgin, "p"},
    {"cdfadeout", Group::Define, cmdCdfadeout, "n"},
    {"spi", Group::Define, cmdSpi, "p"},
    {"arc", Group::Define, cmdArc, "r"},
    {"mp3", Group::Game, cmdMp3, "a"},
    {"mp3loop", Group::Game, cmdMp3loop, "a"},
    {"avi", Group::Game, cmdAvi, "m,n"},
    {"play", Group::Game, cmdPlay, "a"},
    {"playonce", Group::Game, cmdPlayonce, "a"},
    {"stop", Group::Game, cmdStop, ""},
    {"wave", Group::Game, cmdWave, "a"},
    {"wavestop", Group::Game, cmdWavestop, ""},
    {"playstop", Group::Game, cmdPlaystop, ""},
    {"waveloop", Group::Game, cmdWaveloop, "a"},
};

}  // namespace zorv::engine
