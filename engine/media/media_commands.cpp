#include "engine/media/media_commands.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/core/hooks.h"
#include "engine/graphics/surface.h"
#include "engine/media/movie_player.h"
#include "engine/media/plugins.h"
#include "engine/media/sound_player.h"
#include "engine/script/reader.h"

namespace zorv::engine {

namespace {

// "*" followed by a decimal number names a CD track.
std::optional<int32_t> cdTrackOf(std::string_view name) {
  if (name.size() < 2 || name[0] != '*' || name[1] < '0' || name[1] > '9') return std::nullopt;
  int64_t n = 0;
  for (size_t i = 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) n = std::min<int64_t>(n * 10 + (name[i] - '0'), INT32_MAX);
  return static_cast<int32_t>(n);
}

void play(Engine& e, bool loop) {
  OperandText name;
  readStringOperand(e, name);
  if (std::optional<int32_t> track = cdTrackOf(name.view())) {
    playCd(e, *track, loop, name.view());
  } else {
    playMidi(e, name.view(), loop);
  }
}

void wave(Engine& e, bool loop) {
  OperandText name;
  readStringOperand(e, name);
  if (name.empty() && !loop) {
    stopWave(e);
  } else {
    playWave(e, name.view(), loop);
  }
}

void mp3(Engine& e, bool loop) {
  OperandText name;
  readStringOperand(e, name);
  playMp3(e, name.view(), loop);
}

}  // namespace

void cmdPlay(Engine& e) { play(e, true); }
void cmdPlayonce(Engine& e) { play(e, false); }

void cmdStop(Engine& e) {
  stopCd(e);
  stopMidi(e);
  stopWave(e);
}

void cmdPlaystop(Engine& e) {
  stopCd(e);
  stopMidi(e);
}

void cmdCdfadeout(Engine& e) { e.media.cdFadeOut = readNumberOperand(e); }

void cmdWave(Engine& e) { wave(e, false); }
void cmdWaveloop(Engine& e) { wave(e, true); }
void cmdWavestop(Engine& e) { stopWave(e); }

void cmdMp3(Engine& e) { mp3(e, false); }
void cmdMp3loop(Engine& e) { mp3(e, true); }

void cmdAvi(Engine& e) {
  OperandText name;
  readStringOperand(e, name);
  expectComma(e);
  bool clickEnds = readNumberOperand(e) != 0;
  playMovie(e, name.view(), clickEnds);
}

void cmdSpi(Engine& e) { registerPlugin(e, PluginTable::Image); }
void cmdArc(Engine& e) { registerPlugin(e, PluginTable::Archive); }
void cmdSoundpressplgin(Engine& e) { registerPlugin(e, PluginTable::Sound); }

}  // namespace zorv::engine
