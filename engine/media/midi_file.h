// Standard MIDI files (format 0, 1 and 2, also inside a RIFF "RMID" wrapper) turned into one list of
// channel messages timed in sample frames, tempo changes applied.
//
// The loader takes outside input. A chunk whose length runs past the end of the file is read up to
// the end, a track that ends in the middle of an event keeps the events before it, and nothing in a
// file can make the song longer than kMaxSongSeconds, so a lying file plays what it can. A file of
// more than kMaxMidiTracks tracks or kMaxMidiEvents events is refused, with a reason naming the
// limit: no song holds that many, and a flood of them would keep the synthesizer busy for minutes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorv::engine {

constexpr size_t kMaxMidiEvents = size_t{1} << 20;
constexpr size_t kMaxMidiTracks = 256;
constexpr uint64_t kMaxSongSeconds = 60 * 60;

struct MidiEvent {
  uint64_t frame;   // when, from the start of the song
  uint8_t status;   // 0x80..0xEF: a channel message
  uint8_t data1, data2;
};

struct MidiSong {
  std::vector<MidiEvent> events;  // in time order
  uint64_t lengthFrames = 0;      // the last event or track end
};

// Nothing plus a reason when the bytes hold no MIDI header or pass a limit.
std::optional<MidiSong> loadMidi(std::span<const uint8_t> file, int sampleRate, std::string* why);

}  // namespace zorv::engine
