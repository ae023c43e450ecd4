/*
 * Turns the script's sound, movie and plug-in commands into calls on the players and the plug-in
 * tables. Handlers take their operands in the order the script writes them, and commands that
 * differ only in looping share one helper. The step functions make the same registrations from
 * operands already read, through the same addPluginEntry, so both ways follow one table rule.
 */
#include "engine/media/media_commands.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/core/hooks.h"
#include "engine/graphics/surface.h"
#include "engine/media/movie_player.h"
#include "engine/media/plugins.h"
#include "engine/media/sound_player.h"
#include "engine/script/operands.h"

namespace zorv::engine {

namespace {

// A name such as "*03" plays CD track 3 and is also handed on as written; any other name, an empty
// one included, goes to the MIDI player.
void play(Engine& e, Operands& op, bool loop) {
  OperandText name;
  op.string(name, OperandKind::Sound);
  if (std::optional<int32_t> track = cdTrackOf(name.view())) {
    playCd(e, *track, loop, name.view());
  } else {
    playMidi(e, name.view(), loop);
  }
}

void wave(Engine& e, Operands& op, bool loop) {
  OperandText name;
  op.string(name, OperandKind::Sound);
  // An empty name means stop only for the command that plays once; the looping one passes it to
  // playWave.
  if (name.empty() && !loop) {
    stopWave(e);
  } else {
    playWave(e, name.view(), loop);
  }
}

void mp3(Engine& e, Operands& op, bool loop) {
  OperandText name;
  op.string(name, OperandKind::Sound);
  playMp3(e, name.view(), loop);
}

// A registration: the entry as written, lower-cased, after the engine's count rule.
void registration(Engine& e, Operands& op, PluginTable table, OperandKind kind) {
  OperandText text;
  op.string(text, kind);
  addPluginEntry(e, table, text.view());
}

}  // namespace

// Digits count up to the first other character: "*12a" gives 12, while "*" and "*a" give nothing.
std::optional<int32_t> cdTrackOf(std::string_view name) {
  if (name.size() < 2 || name[0] != '*' || name[1] < '0' || name[1] > '9') return std::nullopt;
  int64_t n = 0;
  // Capping after each digit keeps the next step within 64 bits, however long the number is.
  for (size_t i = 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) n = std::min<int64_t>(n * 10 + (name[i] - '0'), INT32_MAX);
  return static_cast<int32_t>(n);
}

void cmdPlay(Engine& e, Operands& op) { play(e, op, true); }
void cmdPlayonce(Engine& e, Operands& op) { play(e, op, false); }

void cmdStop(Engine& e, Operands&) {
  stopCd(e);
  stopMidi(e);
  stopWave(e);
}

// Unlike cmdStop, makes no call to stop the wave.
void cmdPlaystop(Engine& e, Operands&) {
  stopCd(e);
  stopMidi(e);
}

void cmdCdfadeout(Engine& e, Operands& op) { e.media.cdFadeOut = op.number(); }

void cmdWave(Engine& e, Operands& op) { wave(e, op, false); }
void cmdWaveloop(Engine& e, Operands& op) { wave(e, op, true); }
void cmdWavestop(Engine& e, Operands&) { stopWave(e); }

void cmdMp3(Engine& e, Operands& op) { mp3(e, op, false); }
void cmdMp3loop(Engine& e, Operands& op) { mp3(e, op, true); }

void cmdAvi(Engine& e, Operands& op) {
  OperandText name;
  op.string(name, OperandKind::Movie);
  // Read after the name, as the row's "m,n" orders them.
  const bool clickEnds = op.number() != 0;
  playMovie(e, name.view(), clickEnds);
}

void cmdSpi(Engine& e, Operands& op) { registration(e, op, PluginTable::Image, OperandKind::Plugin); }
void cmdArc(Engine& e, Operands& op) { registration(e, op, PluginTable::Archive, OperandKind::Archive); }
void cmdSoundpressplgin(Engine& e, Operands& op) { registration(e, op, PluginTable::Sound, OperandKind::Plugin); }

// ops[0] needs at least one operand; the command's row declares exactly one.
void spiStep(Engine& e, std::span<const OperandSeen> ops, StaticStep&) { addPluginEntry(e, PluginTable::Image, ops[0].text); }
void arcStep(Engine& e, std::span<const OperandSeen> ops, StaticStep&) { addPluginEntry(e, PluginTable::Archive, ops[0].text); }
void soundpressplginStep(Engine& e, std::span<const OperandSeen> ops, StaticStep&) {
  addPluginEntry(e, PluginTable::Sound, ops[0].text);
}

}  // namespace zorv::engine
