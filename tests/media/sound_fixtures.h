// Sound fixtures made by the tests themselves: WAVE files of any PCM layout written byte by byte,
// standard MIDI files, and files made by the encoders the setup installs (lame, oggenc, opusenc).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorv::testing {

// The value of a sample, -1..1, of `channel` at `frame`.
using SampleFn = std::function<double(int64_t frame, int channel)>;

// A sine wave of `hz` at `rate` frames per second and `level` (0..1).
SampleFn sine(double hz, int rate, double level = 0.5);

struct WaveLayout {
  int rate = 44100;
  int channels = 2;
  int bits = 16;           // 8 (unsigned), 16, 24 or 32 (signed)
  bool extraChunks = false;  // a LIST and an odd-sized chunk before "data"
  bool oddPad = false;       // data of odd length (one byte more than whole frames), padded as RIFF says
};

std::vector<uint8_t> waveBytes(const WaveLayout& layout, int64_t frames, const SampleFn& sample);

// A standard MIDI file. Each track is its events with delta times, without the end-of-track event
// (added). `division` ticks per quarter note.
struct MidiTrack {
  std::vector<uint8_t> bytes;
  MidiTrack& event(uint32_t delta, std::initializer_list<uint8_t> data);
};
std::vector<uint8_t> midiBytes(int format, int division, const std::vector<MidiTrack>& tracks);
// One note on channel 0 held for `ms` at 120 beats per minute (division 480).
std::vector<uint8_t> shortSong(int ms, uint8_t note = 60);

// A zip archive of these entries (name, bytes), written with libarchive.
// With `utf8Names` the names (UTF-8 here) are written as UTF-8 and marked so, as the zips of a modern
// desktop are; otherwise they are written as their bytes, unmarked, as old games' zips are.
void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries,
              bool utf8Names = false);
// Sets the uncompressed size every header of a one-entry zip gives (local header, data descriptor,
// central directory) to `declared`: a zip that lies about its entry.
void declareZipEntrySize(const std::string& path, uint32_t declared);

// Runs `command` through the shell; false, with a test failure naming `package`, when `program` is
// not installed or the command fails.
bool runTool(const char* program, const char* package, const std::string& command);

// Root-mean-square of interleaved stereo samples [from, to) frames of one channel, 0..32767.
double rms(const std::vector<int16_t>& stereo, int channel, size_t from, size_t to);
// Upward zero crossings of one channel over the frames [from, to).
int crossings(const std::vector<int16_t>& stereo, int channel, size_t from, size_t to);

}  // namespace zorv::testing
