/*
 * Builds sound files and zips for the media tests and measures decoded sound. WAVE and MIDI files
 * are put together in memory, little-endian for RIFF and big-endian for MIDI, from a sample
 * function or from tracks filled event by event. The zip helpers work on disk: an archive is
 * written first and its declared size changed afterwards. These and the tool runner report trouble
 * as test failures, so they belong inside a running test; a fatal one leaves only the helper, not
 * the test that called it.
 */
#include "tests/media/sound_fixtures.h"

#include "common/byte_io.h"

#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zorv::testing {

namespace {

// Lowest byte first. Negative samples arrive converted to unsigned, and their low bytes are the
// two's complement form: -2 in 3 bytes is FE FF FF.
void put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put(std::vector<uint8_t>& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }
void putBig(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

SampleFn sine(double hz, int rate, double level) {
  // Captures by value, since the function outlives this call. The channel is ignored, so all
  // channels carry the same wave.
  return [=](int64_t frame, int) { return level * std::sin(2 * M_PI * hz * static_cast<double>(frame) / rate); };
}

std::vector<uint8_t> waveBytes(const WaveLayout& l, int64_t frames, const SampleFn& sample) {
  int bytesPer = l.bits / 8;
  std::vector<uint8_t> data;
  for (int64_t f = 0; f < frames; ++f) {
    for (int c = 0; c < l.channels; ++c) {
      // A value beyond full scale would wrap to the opposite sign once cut to the sample's bytes.
      double v = std::clamp(sample(f, c), -1.0, 1.0);
      if (l.bits == 8) {
        // 8-bit samples are unsigned around 128: -1 gives 1, 0 gives 128 and 1 gives 255.
        data.push_back(static_cast<uint8_t>(std::lround(128 + v * 127)));
      } else {
        int64_t full = (int64_t{1} << (l.bits - 1)) - 1;
        put(data, static_cast<uint64_t>(std::llround(v * static_cast<double>(full))), bytesPer);
      }
    }
  }
  if (l.oddPad) data.push_back(0x55);  // a stray byte: not a whole frame
  std::vector<uint8_t> out;
  put(out, "RIFF");
  // Holds the place of the RIFF size, which is known only at the end.
  put(out, 0, 4);
  put(out, "WAVE");
  if (l.extraChunks) {
    put(out, "LIST");
    put(out, 4, 4);
    put(out, "INFO");
    put(out, "junk");
    put(out, 3, 4);
    put(out, "abc");
    out.push_back(0);  // pad byte of the odd chunk
  }
  put(out, "fmt ");
  put(out, 16, 4);
  put(out, 1, 2);
  put(out, static_cast<uint64_t>(l.channels), 2);
  put(out, static_cast<uint64_t>(l.rate), 4);
  put(out, static_cast<uint64_t>(l.rate * l.channels * bytesPer), 4);
  put(out, static_cast<uint64_t>(l.channels * bytesPer), 2);
  put(out, static_cast<uint64_t>(l.bits), 2);
  put(out, "data");
  // The size includes the stray byte but not the pad byte added below, so a reader sees an odd
  // length.
  put(out, data.size(), 4);
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2) out.push_back(0);
  // Everything after the tag and the size field, pad bytes included. 300 mono 16-bit frames with a
  // stray byte give 601 data bytes, one pad byte, 646 in all and 638 here.
  uint32_t riff = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
  return out;
}

MidiTrack& MidiTrack::event(uint32_t delta, std::initializer_list<uint8_t> data) {
  // Five groups of 7 bits cover any 32-bit delta.
  uint8_t v[5];
  int n = 0;
  // Groups are gathered lowest first and written in reverse; all but the last written carry the
  // 0x80 bit. 480 gives 0x60, then 0x83, and is written as 83 60.
  v[n++] = delta & 0x7F;
  while (delta >>= 7) v[n++] = static_cast<uint8_t>(0x80 | (delta & 0x7F));
  while (n > 0) bytes.push_back(v[--n]);
  // Added unchecked, so tests can leave out the status byte or write broken events.
  bytes.insert(bytes.end(), data);
  return *this;
}

std::vector<uint8_t> midiBytes(int format, int division, const std::vector<MidiTrack>& tracks) {
  std::vector<uint8_t> out;
  put(out, "MThd");
  putBig(out, 6, 4);
  putBig(out, static_cast<uint32_t>(format), 2);
  putBig(out, static_cast<uint32_t>(tracks.size()), 2);
  putBig(out, static_cast<uint32_t>(division), 2);
  for (const MidiTrack& t : tracks) {
    put(out, "MTrk");
    // The 4 extra bytes are the end-of-track event written after the track's own.
    putBig(out, static_cast<uint32_t>(t.bytes.size() + 4), 4);
    out.insert(out.end(), t.bytes.begin(), t.bytes.end());
    out.insert(out.end(), {0x00, 0xFF, 0x2F, 0x00});
  }
  return out;
}

std::vector<uint8_t> shortSong(int ms, uint8_t note) {
  MidiTrack t;
  uint32_t ticks = static_cast<uint32_t>(ms) * 480 / 500;  // 500 ms per quarter note at 120 bpm
  // No tempo event is written, so the 120 bpm a MIDI file starts with applies: 250 ms become 240
  // ticks.
  t.event(0, {0xC0, 0}).event(0, {0x90, note, 110}).event(ticks, {0x80, note, 0});
  return midiBytes(0, 480, {t});
}

void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries,
              bool utf8Names) {
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  if (utf8Names) archive_write_set_options(a, "zip:hdrcharset=UTF-8");
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK) << archive_error_string(a);
  for (const auto& [name, bytes] : entries) {
    archive_entry* e = archive_entry_new();
    if (utf8Names)
      archive_entry_update_pathname_utf8(e, name.c_str());
    else
      archive_entry_set_pathname(e, name.c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    // The size belongs to the header, so it is set before the header is written.
    archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
    archive_write_header(a, e);
    archive_write_data(a, bytes.data(), bytes.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
}

void declareZipEntrySize(const std::string& path, uint32_t declared) {
  std::vector<uint8_t> z = *readFile(path);
  auto put = [&](size_t at) {
    for (int i = 0; i < 4; ++i) z[at + i] = static_cast<uint8_t>(declared >> (8 * i));
  };
  auto signature = [&](size_t at, uint32_t s) {
    return (z[at] | z[at + 1] << 8 | z[at + 2] << 16 | uint32_t{z[at + 3]} << 24) == s;
  };
  // The bound keeps the furthest byte touched, at + 27, inside the file.
  for (size_t at = 0; at + 30 < z.size(); ++at) {
    // The single local header starts the file. The uncompressed size lies at 22 there, at 12 in
    // the data descriptor and at 24 in the central directory.
    if (at == 0 && signature(at, 0x04034b50)) put(at + 22);
    if (signature(at, 0x08074b50)) put(at + 12);
    if (signature(at, 0x02014b50)) put(at + 24);
  }
  ASSERT_TRUE(writeFile(path, z));
}

bool runTool(const char* program, const char* package, const std::string& command) {
  std::string probe = std::string("command -v ") + program + " >/dev/null 2>&1";
  // Looking for the program first tells a missing package from a command that fails.
  if (std::system(probe.c_str()) != 0) {
    ADD_FAILURE() << program << " is missing: install the package " << package << " (./zorv setup)";
    return false;
  }
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    ADD_FAILURE() << "failed: " << command;
    return false;
  }
  return true;
}

double rms(const std::vector<int16_t>& s, int channel, size_t from, size_t to) {
  // Two values make a frame, so the end is held to the frames present; an empty range gives 0.
  to = std::min(to, s.size() / 2);
  if (from >= to) return 0;
  double sum = 0;
  for (size_t f = from; f < to; ++f) sum += static_cast<double>(s[f * 2 + channel]) * s[f * 2 + channel];
  return std::sqrt(sum / static_cast<double>(to - from));
}

int crossings(const std::vector<int16_t>& s, int channel, size_t from, size_t to) {
  to = std::min(to, s.size() / 2);
  int n = 0;
  // Starts one frame in, as each frame is compared with the one before. A sine crosses upward once
  // per cycle, so one second of 440 Hz gives about 440.
  for (size_t f = from + 1; f < to; ++f)
    if (s[(f - 1) * 2 + channel] < 0 && s[f * 2 + channel] >= 0) ++n;
  return n;
}

}  // namespace zorv::testing
