// The one software mixer, pulled by the platform's audio device (on the device's thread, or headless
// on the program's thread as virtual time passes). Its voices are independent: a sampled voice each for
// the WAVE sound, the CD music, the MP3 stream and each resampled from its own rate to the device's,
// the movie's sound track, and the MIDI song rendered by the synthesizer at the device's rate.
//
// The engine thread starts, stops and asks about voices; those calls take the mixer's lock only for a
// moment and never sleep holding it, so a pull on the program's own thread never waits for them. The
// MIDI song and its synthesizer have a lock of their own, and a pull sends the song at most
// kMidiEventsPerSecond events per second of sound (a flood of events at one moment goes out over the
// next pulls), so neither lock is ever held for long, whatever a file holds.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/reader_state.h"
#include "engine/media/midi_file.h"

namespace zorv::platform {
class AudioDevice;
}

namespace zorv::engine {

class MidiSynth;

// Frames of one sampled voice, in the source's own rate and channel count (1 or 2).
class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual int rate() const = 0;      // 0 while not yet known
  virtual int channels() const = 0;  // 1 or 2 once the rate is known
  // Up to `frames` frames into `out`; 0 when none are there now (see finished()).
  virtual int read(int16_t* out, int frames) = 0;
  // No more frames will come (read() returning 0 otherwise means: not yet).
  virtual bool finished() const = 0;
  // Starts again from the beginning, for a loop; false when it cannot.
  virtual bool rewind() = 0;
};

enum class VoiceKind { Wave, Cd, Mp3, Movie };

class Mixer {
 public:
  static constexpr int kRate = 44100;
  // Twice what a MIDI cable carries (some 1500 a second), so no song made for a synthesizer is held
  // back; a note-on can cost the synthesizer tens of microseconds once every voice sounds.
  static constexpr int kMidiEventsPerSecond = 3000;

  explicit Mixer(MidiSynth* synth);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Opens the device and starts being pulled. False when there is no sound output.
  bool attach(platform::AudioDevice& device);

  // Replaces the voice's sound; it plays from its start, and again from its start whenever it ends
  // when `loop` is set.
  void play(VoiceKind kind, std::unique_ptr<SoundSource> source, bool loop);
  void stop(VoiceKind kind);
  // Whether the voice still has sound to give.
  bool sounding(VoiceKind kind);
  // The voice's level in percent (100: as recorded): what the script does to it (a CD fade).
  void setVolume(VoiceKind kind, int percent);
  // The reader's level in percent of a group of voices, on top of each voice's own: music (CD, MP3
  // and MIDI), sound effects (WAVE) and movies. Changes take effect from the next pull on.
  void setGroupVolume(VolumeGroup group, int percent);

  // The MIDI voice: a song from its start; stopping silences every note at once.
  void playMidi(std::shared_ptr<const MidiSong> song);
  void stopMidi();
  // True once the current song has played its last event (also when none plays).
  bool midiEnded();
  void restartMidi();

  // Mixes `frames` interleaved stereo frames: what the device's pull does.
  void mix(int16_t* out, int frames);

 private:
  struct Sampled {
    std::unique_ptr<SoundSource> source;
    bool loop = false;
    bool done = true;
    int volume = 256;  // 256 = as recorded
    // Linear interpolation between the frames `cur` and `next`, `phase` of the way (32-bit fraction).
    uint64_t phase = 0;
    int rate = 0;
    uint64_t step = 0;
    bool primed = false;
    std::array<int32_t, 2> cur{}, next{};
    std::vector<int16_t> buffer;
    int bufferAt = 0, bufferCount = 0;
  };
  struct Midi {
    std::shared_ptr<const MidiSong> song;
    size_t nextEvent = 0;
    uint64_t position = 0;
    bool ended = true;
    uint64_t tail = 0;  // frames the synthesizer still renders after the song (releases, reverb)
  };

  enum class Fetch { Frame, Wait, End };
  static Fetch fetch(Sampled& v, std::array<int32_t, 2>& frame);
  // `level`: the voice's and its group's together, 65536 = as recorded.
  static void mixSampled(Sampled& v, int64_t level, int32_t* acc, int frames);
  // Sends the song's events due by now, at most `budget` of them; the number sent.
  int sendDueEvents(int budget);
  void mixMidi(int32_t* acc, int frames);
  void renderSynth(int32_t* acc, int frames);
  void sendMidi(const MidiEvent& e);

  std::mutex lock_;      // the sampled voices
  std::mutex midiLock_;  // midi_, synthOut_ and the synthesizer
  MidiSynth* synth_;
  platform::AudioDevice* device_ = nullptr;
  std::array<Sampled, 4> voices_;
  Midi midi_;
  std::array<std::atomic<int>, kVolumeGroups> groupVolume_{256, 256, 256};  // 256 = as recorded
  std::vector<int32_t> acc_;  // the pull's own, on the pulling thread
  std::vector<float> synthOut_;
};

}  // namespace zorv::engine
