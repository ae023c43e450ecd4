/*
 * Chooses a SoundFont and builds the FluidSynth synthesizer on a thread of its own. startLoading
 * gives that thread its own copy of the path; load fills settings_, synth_ and soundFontId_ and
 * sets ready_ last, so other threads must go through ready() before they touch synth_. The
 * destructor joins the thread first, since load may still be writing these members.
 */
#include "engine/media/midi_synth.h"

#include <fluidsynth.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/user_settings.h"

namespace zorv::engine {

std::string chooseSoundFont() {
  if (const char* env = std::getenv("ZORV_SOUNDFONT"); env && *env) return env;
  // A setting that is present is returned without a look at the disk; only the system paths below
  // must exist.
  if (std::optional<std::string> chosen = platform::readUserSetting("soundfont")) return *chosen;
  for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
  }
  return {};
}

MidiSynth::~MidiSynth() {
  if (loader_.joinable()) loader_.join();
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
}

void MidiSynth::startLoading(const std::string& soundFontPath, int sampleRate) {
  if (started()) return;
  loader_ = std::thread([this, soundFontPath, sampleRate] { load(soundFontPath, sampleRate); });
}

void MidiSynth::waitUntilReady() {
  if (loader_.joinable()) loader_.join();
}

void MidiSynth::load(std::string path, int sampleRate) {
  // FluidSynth's own messages would only repeat what the engine says below.
  for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
  settings_ = new_fluid_settings();
  fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
  // The mixer's lock already keeps the synthesizer to one thread at a time.
  fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
  synth_ = new_fluid_synth(settings_);
  if (synth_ && !path.empty()) {
    soundFontId_ = fluid_synth_sfload(synth_, path.c_str(), 1);
    if (soundFontId_ < 0) std::fprintf(stderr, "zorvel: cannot load the SoundFont %s; MIDI plays silently\n", path.c_str());
  } else if (synth_) {
    std::fprintf(stderr, "zorvel: no SoundFont found (ZORV_SOUNDFONT); MIDI plays silently\n");
  }
  // A SoundFont that failed to load still gets here; without a synthesizer ready_ stays false and
  // songs wait at their start.
  if (synth_) ready_.store(true, std::memory_order_release);
}

}  // namespace zorv::engine
