// Any bytes as a MIDI file: the loader refuses them or yields channel messages in time order, with
// data bytes below 0x80, within the song's length and its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/media/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zorv::engine;
  auto song = loadMidi(std::span<const uint8_t>(data, size), 44100, nullptr);
  if (!song) return 0;
  if (song->events.size() > kMaxMidiEvents || song->lengthFrames > kMaxSongSeconds * 44100) std::abort();
  uint64_t last = 0;
  for (const MidiEvent& e : song->events) {
    if (e.frame < last || e.frame > song->lengthFrames || e.status < 0x80 || e.status > 0xEF || e.data1 > 0x7F ||
        e.data2 > 0x7F)
      std::abort();
    last = e.frame;
  }
  return 0;
}
