// The script commands of music, sound effects and movies, one handler per command word, with the rules
// they share with tools that read a scenario without running it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/core/commands.h"
#include "engine/core/static_step.h"

namespace zorv::engine {

struct Engine;

// CD music and MIDI.
void cmdPlay(Engine&, Operands&);
void cmdPlayonce(Engine&, Operands&);
void cmdStop(Engine&, Operands&);
void cmdPlaystop(Engine&, Operands&);
void cmdCdfadeout(Engine&, Operands&);
// WAVE.
void cmdWave(Engine&, Operands&);
void cmdWaveloop(Engine&, Operands&);
void cmdWavestop(Engine&, Operands&);
// MP3.
void cmdMp3(Engine&, Operands&);
void cmdMp3loop(Engine&, Operands&);
// Movies.
void cmdAvi(Engine&, Operands&);
// Plug-in registrations.
void cmdSpi(Engine&, Operands&);
void cmdArc(Engine&, Operands&);
void cmdSoundpressplgin(Engine&, Operands&);

// The CD track a sound name names: "*" followed by a decimal number (any other name is a file).
std::optional<int32_t> cdTrackOf(std::string_view name);

// The registrations for a reader of the scenario: the engine's table rule.
void spiStep(Engine&, std::span<const OperandSeen>, StaticStep&);
void arcStep(Engine&, std::span<const OperandSeen>, StaticStep&);
void soundpressplginStep(Engine&, std::span<const OperandSeen>, StaticStep&);

// The rows of the command table this subsystem owns.
inline constexpr CommandRow kMediaCommands[] = {
    {"soundpressplgin", Group::Define, cmdSoundpressplgin, "p", nullptr, nullptr, soundpressplginStep},
    {"cdfadeout", Group::Define, cmdCdfadeout, "n"},
    {"spi", Group::Define, cmdSpi, "p", nullptr, nullptr, spiStep},
    {"arc", Group::Define, cmdArc, "r", nullptr, nullptr, arcStep},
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
