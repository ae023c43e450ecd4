// The General MIDI synthesizer (FluidSynth). Loading a General MIDI SoundFont takes a large part of a
// second, so it is loaded on a thread of its own, started when the engine starts; the synthesizer is
// used only once the load is done (by the mixer, under its lock).
#pragma once

#include <atomic>
#include <string>
#include <thread>

typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_hashtable_t fluid_settings_t;

namespace zorv::engine {

// The SoundFont to load: ZORV_SOUNDFONT, else the "soundfont=PATH" line of the settings file
// "zorvel.conf" in the configuration folder, else the system's General MIDI SoundFont.
std::string chooseSoundFont();

class MidiSynth {
 public:
  MidiSynth() = default;
  ~MidiSynth();
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  // Starts loading (once; later calls do nothing). An empty path or a file that does not load leaves a
  // synthesizer without instruments: MIDI then plays silently.
  void startLoading(const std::string& soundFontPath, int sampleRate);
  bool started() const { return loader_.joinable() || ready_.load(); }
  // The synthesizer once it is ready, else null. Any thread.
  fluid_synth_t* ready() const { return ready_.load(std::memory_order_acquire) ? synth_ : nullptr; }
  // Blocks until the load is done (for runs on virtual time, where a late start would change the sound).
  void waitUntilReady();

 private:
  void load(std::string path, int sampleRate);

  std::thread loader_;
  std::atomic<bool> ready_{false};
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  int soundFontId_ = -1;
};

}  // namespace zorv::engine
