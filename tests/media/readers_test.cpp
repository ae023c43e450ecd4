// The readers of sound files (WAVE, standard MIDI) and the plug-in result checks, on files the tests
// make themselves.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstring>

#include "engine/media/dib_check.h"
#include "engine/media/midi_file.h"
#include "engine/media/wave_file.h"
#include "tests/media/sound_fixtures.h"
#include "tests/support/scratch.h"

namespace zorv::engine {
namespace {

using testing::MidiTrack;
using testing::WaveLayout;

// What the file's sample becomes: its top 16 bits (8-bit samples are unsigned and scaled up).
int16_t expected(const WaveLayout& l, double v) {
  if (l.bits == 8) return static_cast<int16_t>((std::lround(128 + v * 127) - 128) * 256);
  // The same scaling as waveBytes, so both sides round alike: at 24 bits full scale is 8388607,
  // and 0.5 becomes 4194304.
  int64_t full = (int64_t{1} << (l.bits - 1)) - 1;
  int64_t s = std::llround(v * static_cast<double>(full));
  // The shift drops the low bits instead of rounding them: 8 bits go at 24 bits, 16 at 32, none at
  // 16. A reader that rounds to the nearest value would differ by one on some samples.
  return static_cast<int16_t>(s >> (l.bits - 16));
}

TEST(WaveReader, EveryPcmLayoutComesOutSampleForSample) {
  const WaveLayout layouts[] = {
      {22050, 1, 8, false, false}, {44100, 2, 8, true, false},  {11025, 1, 16, false, true},
      {44100, 2, 16, true, true},  {48000, 1, 24, false, false}, {96000, 2, 24, true, true},
      {8000, 2, 32, false, false}, {44100, 4, 16, false, false},
  };
  // A file of 300 frames is built for each layout and each decoded sample is compared exactly,
  // without tolerance, because PCM loses nothing but the low bits.
  for (const WaveLayout& l : layouts) {
    SCOPED_TRACE(::testing::Message() << l.rate << " Hz, " << l.channels << " ch, " << l.bits << " bits"
                                      << (l.extraChunks ? ", extra chunks" : "") << (l.oddPad ? ", odd data" : ""));
    // Each channel has its own phase and its own level (0.9, 0.7, 0.5, 0.3), so swapped channels
    // or a wrong stride cannot pass. The levels stay below 1, so the clamp in waveBytes changes
    // nothing.
    auto sample = [](int64_t f, int c) { return std::sin(0.05 * f + c) * (0.9 - 0.2 * c); };
    auto file = testing::waveBytes(l, 300, sample);
    std::string why;
    auto pcm = decodeWave(file, &why);
    ASSERT_TRUE(pcm) << why;
    EXPECT_EQ(pcm->rate, l.rate);
    // The four-channel layout must come out as its first two channels, not as a mix: the loop
    // below compares them with sample(f, 0) and sample(f, 1).
    EXPECT_EQ(pcm->channels, std::min(l.channels, 2));
    ASSERT_EQ(pcm->frames(), 300u);  // a stray byte after the last frame is no frame
    for (int64_t f = 0; f < 300; ++f)
      for (int c = 0; c < pcm->channels; ++c)
        ASSERT_EQ(pcm->samples[f * pcm->channels + c], expected(l, sample(f, c))) << f << "/" << c;
  }
}

// Has libsndfile encode a 440 Hz sine at half level, the same in every channel, to a scratch file
// and returns the file's bytes. If the file cannot be opened the result is empty and the test is
// already marked failed.
std::vector<uint8_t> sndfileBytes(int format, int rate, int channels, int frames) {
  testing::TempFolder dir("wav");
  std::string path = dir / "x.wav";
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
  if (!f) return {};
  std::vector<double> data(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) data[static_cast<size_t>(i) * channels + c] = 0.5 * std::sin(2 * M_PI * 440 * i / rate);
  // The count is in frames, not values: 4000 stereo frames take 8000 doubles from data.
  sf_writef_double(f, data.data(), frames);
  // Closing completes the last block and the sizes in the header, so it has to come before the
  // file is read back.
  sf_close(f);
  std::vector<uint8_t> bytes;
  FILE* in = fopen(path.c_str(), "rb");
  // ch is an int so that a byte of 0xFF stays distinct from EOF.
  for (int ch; (ch = fgetc(in)) != EOF;) bytes.push_back(static_cast<uint8_t>(ch));
  fclose(in);
  return bytes;
}

TEST(WaveReader, OtherEncodingsGoThroughTheLibrary) {
  struct Case {
    const char* name;
    int format;
  } cases[] = {{"ima adpcm", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM}, {"ms adpcm", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM},
               {"mu-law", SF_FORMAT_WAV | SF_FORMAT_ULAW},          {"a-law", SF_FORMAT_WAV | SF_FORMAT_ALAW},
               {"float", SF_FORMAT_WAV | SF_FORMAT_FLOAT},          {"24-bit extensible", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = sndfileBytes(c.format, 22050, 2, 4000);
    std::string why;
    auto pcm = decodeWave(file, &why);
    ASSERT_TRUE(pcm) << why;
    EXPECT_EQ(pcm->rate, 22050);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_NEAR(static_cast<double>(pcm->frames()), 4000, 600);  // ADPCM rounds up to whole blocks
    double sum = 0;
    for (int16_t s : pcm->samples) sum += double(s) * s;
    // Lossy encodings cannot be compared sample by sample, so the loudness is checked instead. A
    // sine of half level has an RMS of 0.5 * 32767 / 1.414, about 11585, and 800 allows some 7
    // percent either way.
    EXPECT_NEAR(std::sqrt(sum / pcm->samples.size()), 0.5 * 32767 / std::sqrt(2.0), 800);
  }
}

TEST(WaveReader, MalformedFilesGiveNothingAndCutFilesWhatTheyHold) {
  auto good = testing::waveBytes({}, 1000, testing::sine(440, 44100));
  // The default layout has a 44-byte header (12 RIFF, 24 fmt, 8 data) and 4 bytes per frame. The
  // data chunk still claims 4000 bytes, but only 402 follow: 100 frames and 2 bytes that must be
  // dropped.
  std::vector<uint8_t> cut(good.begin(), good.begin() + 44 + 400 + 2);  // 100 frames and a half
  auto pcm = decodeWave(cut, nullptr);
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->frames(), 100u);

  // Overwrites bytes of a copy of the good file. The offsets used below hold only because it has
  // no extra chunks: fmt size at 16, encoding at 20, channels at 22, rate at 24, block align at 32
  // (4 when right), bits at 34.
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> f = good;
    std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<ptrdiff_t>(at));
    return f;
  };
  struct Bad {
    const char* name;
    std::vector<uint8_t> bytes;
  } bad[] = {
      {"empty", {}},
      {"garbage", std::vector<uint8_t>(200, 0xA5)},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
      {"no channels", with(22, {0, 0})},
      {"rate 0", with(24, {0, 0, 0, 0})},
      {"12-bit", with(34, {12, 0})},
      {"block align that does not add up", with(32, {3, 0})},
      {"unknown encoding", with(20, {0x34, 0x12})},
      {"fmt chunk claiming 4 GB", with(16, {0xFF, 0xFF, 0xFF, 0xFF})},
  };
  for (const Bad& b : bad) {
    std::string why;
    EXPECT_FALSE(decodeWave(b.bytes, &why)) << b.name;
    // A refusal must also say why; the string is new for each case, so an old message cannot
    // satisfy this.
    EXPECT_FALSE(why.empty()) << b.name;
  }
}

// ---- MIDI

TEST(MidiLoader, TempoChangesAndTracksMergeInTime) {
  // Track 0: the tempo map (120 bpm, then 60 bpm from beat 1); track 1: notes on beats 0, 1 and 2.
  MidiTrack tempo, notes;
  // The three data bytes are microseconds per quarter note: 0x07A120 is 500000 (120 bpm) and
  // 0x0F4240 is 1000000 (60 bpm). At division 480 a delta of 480 is one beat.
  tempo.event(0, {0xFF, 0x51, 3, 0x07, 0xA1, 0x20}).event(480, {0xFF, 0x51, 3, 0x0F, 0x42, 0x40});
  notes.event(0, {0x90, 60, 100}).event(480, {62, 100}).event(480, {0x80, 60, 0}).event(0, {62, 0});
  auto file = testing::midiBytes(1, 480, {tempo, notes});
  auto song = loadMidi(file, 44100, nullptr);
  ASSERT_TRUE(song);
  // Only the four note events count; the tempo events shape the timing but are not in the list.
  ASSERT_EQ(song->events.size(), 4u);
  // Beat 1 at 0.5 s; beat 2 one second later at the slower tempo. Running status keeps 0x90.
  EXPECT_EQ(song->events[0].frame, 0u);
  EXPECT_EQ(song->events[1].frame, 22050u);
  EXPECT_EQ(song->events[1].status, 0x90);
  EXPECT_EQ(song->events[1].data1, 62);
  // 22050 frames for the first beat plus 44100 for the second. Applying one tempo to the whole
  // song would give 44100 or 88200.
  EXPECT_EQ(song->events[2].frame, 66150u);
  EXPECT_EQ(song->events[3].status, 0x80);
  EXPECT_EQ(song->lengthFrames, 66150u);

  // The same song as format 0 in a RIFF wrapper.
  MidiTrack one;
  // With a single track the tempo event stands between the notes. A meta event ends running
  // status, so the next note writes its 0x90 again.
  one.event(0, {0xFF, 0x51, 3, 0x07, 0xA1, 0x20}).event(0, {0x90, 60, 100}).event(480, {0xFF, 0x51, 3, 0x0F, 0x42, 0x40});
  one.event(0, {0x90, 62, 100}).event(480, {0x80, 60, 0}).event(0, {0x80, 62, 0});
  auto smf = testing::midiBytes(0, 480, {one});
  // The RIFF size stays 0, so the song loads only if the loader does not depend on it. The size of
  // the data chunk, added next, is right and little-endian, unlike the sizes inside the MIDI file.
  std::vector<uint8_t> rmid = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'};
  for (int i = 0; i < 4; ++i) rmid.push_back(static_cast<uint8_t>(smf.size() >> (8 * i)));
  rmid.insert(rmid.end(), smf.begin(), smf.end());
  auto wrapped = loadMidi(rmid, 44100, nullptr);
  ASSERT_TRUE(wrapped);
  ASSERT_EQ(wrapped->events.size(), 4u);
  EXPECT_EQ(wrapped->events[2].frame, 66150u);
}

TEST(MidiLoader, CutAndLyingFilesPlayWhatTheyCan) {
  MidiTrack t;
  t.event(0, {0xF0, 3, 1, 2, 0xF7}).event(0, {0x90, 60, 100}).event(480, {0x80, 60, 0}).event(480, {0x90, 64, 100});
  auto file = testing::midiBytes(0, 480, {t});
  // Cut in the middle of the last event: the events before it stay.
  auto cut = std::vector<uint8_t>(file.begin(), file.end() - 5);
  auto song = loadMidi(cut, 44100, nullptr);
  ASSERT_TRUE(song);
  // The five bytes cut are the four of the end-of-track event and the velocity of the last
  // note-on. Note 60 on and off remain; the system exclusive message is skipped and not counted.
  EXPECT_EQ(song->events.size(), 2u);
  // A track length far past the end of the file is read up to the end.
  auto lying = file;
  // Byte 18 is the top byte of the track length, after the 14-byte file header and the tag MTrk,
  // so the length becomes about 2 GB.
  lying[18] = 0x7F;
  song = loadMidi(lying, 44100, nullptr);
  ASSERT_TRUE(song);
  EXPECT_EQ(song->events.size(), 3u);
  // A delta time of many hours does not make the song that long.
  MidiTrack slow;
  slow.event(0, {0x90, 60, 100});
  // 0x0FFFFFFF is the largest delta four bytes can hold. At division 1 and 120 bpm each tick is
  // half a second, so one delta is over four years, and the 200 together pass 32 bits even as
  // ticks.
  for (int i = 0; i < 200; ++i) slow.event(0x0FFFFFFF, {0x80, 60, 0});
  song = loadMidi(testing::midiBytes(0, 1, {slow}), 44100, nullptr);
  ASSERT_TRUE(song);
  EXPECT_LE(song->lengthFrames, kMaxSongSeconds * 44100);
  // Data bytes with no status before them end the track.
  MidiTrack noStatus;
  noStatus.event(0, {60, 100});
  song = loadMidi(testing::midiBytes(0, 480, {noStatus}), 44100, nullptr);
  ASSERT_TRUE(song);
  EXPECT_TRUE(song->events.empty());
  // No bytes at all, a hundred letters M that only begin like the tag MThd, and a header cut
  // before its track count and division.
  for (std::vector<uint8_t> bad : {std::vector<uint8_t>{}, std::vector<uint8_t>(100, 0x4D),
                                   std::vector<uint8_t>(file.begin(), file.begin() + 10)})
    EXPECT_FALSE(loadMidi(bad, 44100, nullptr));
  auto zeroDivision = file;
  // Bytes 12 and 13 are the division, the divisor when ticks become time, so 0 must be refused.
  zeroDivision[12] = zeroDivision[13] = 0;
  EXPECT_FALSE(loadMidi(zeroDivision, 44100, nullptr));
}

// More tracks or events than any song has is a flood, refused with the limit it passes; up to the
// limits a file loads whole.
TEST(MidiLoader, TracksAndEventsPastTheLimitsAreRefusedNamingTheLimit) {
  MidiTrack note;
  // Two events per track keep 257 tracks at 514 events, far below the event limit, so only the
  // track count can cause the refusal.
  note.event(0, {0x90, 60, 100}).event(96, {0x80, 60, 0});
  MidiTrack flood;
  // The remainder keeps the note number below 128; a larger byte would be read as a status.
  for (size_t i = 0; i < kMaxMidiEvents; ++i) flood.event(0, {0x90, static_cast<uint8_t>(i % 128), 100});
  MidiTrack more = flood;
  more.event(0, {0x90, 60, 100});
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    const char* refusal;  // nullptr: loaded
  } cases[] = {
      {"tracks at the limit", testing::midiBytes(1, 480, std::vector<MidiTrack>(kMaxMidiTracks, note)), nullptr},
      {"one track more", testing::midiBytes(1, 480, std::vector<MidiTrack>(kMaxMidiTracks + 1, note)),
       "more than 256 tracks (the most a song is played with)"},
      {"events at the limit", testing::midiBytes(0, 480, {flood}), nullptr},
      {"one event more", testing::midiBytes(0, 480, {more}),
       "more than 1048576 events (the most a song is played with)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    auto song = loadMidi(c.file, 44100, &why);
    if (c.refusal) {
      EXPECT_FALSE(song);
      // The files are sized from the constants but the expected texts hold the numbers, so a
      // change of either limit needs its text changed too.
      EXPECT_EQ(why, c.refusal);
    } else {
      ASSERT_TRUE(song) << why;
    }
  }
}

// ---- What image plug-ins hand back

std::vector<uint8_t> header(int32_t w, int32_t h, uint16_t bits, uint32_t colours = 0, uint32_t size = 40) {
  // Builds a bitmap info header followed by a zeroed colour table of 4 bytes per entry. Fields not
  // set stay 0, which for compression means plain pixels. size must be at least 36, as the colour
  // count is written at 32.
  std::vector<uint8_t> b(size + colours * 4, 0);
  auto put = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  put(0, size);
  put(4, static_cast<uint32_t>(w));
  put(8, static_cast<uint32_t>(h));
  b[12] = 1;
  b[14] = static_cast<uint8_t>(bits);
  put(32, colours);
  return b;
}

TEST(PluginResults, BlocksAreCheckedAgainstWhatTheyClaim) {
  std::vector<uint8_t> pixels(4 * 3 * 2, 0x7F);  // 3x2 at 24 bits: rows of 9 bytes padded to 12
  auto ok = bmpFromDib(header(3, 2, 24), pixels, nullptr);
  ASSERT_TRUE(ok);
  // 14 bytes of file header, the 40-byte info header and the 24 bytes of pixels.
  EXPECT_EQ(ok->size(), 14u + 40 + 24);
  // At 8 bits a row of 3 bytes is padded to 4, so two rows take 8 bytes.
  EXPECT_TRUE(bmpFromDib(header(3, 2, 8, 256), std::vector<uint8_t>(8, 0), nullptr));
  struct Bad {
    const char* name;
    std::vector<uint8_t> info;
    // 24 and 8 are the right sizes for 3x2 at 24 and 8 bits, so in those cases only the header is
    // at fault.
    size_t pixelBytes;
  } bad[] = {
      {"short header block", std::vector<uint8_t>(39, 0), 24},
      {"header size past its block", [] {
         auto h = header(3, 2, 24);
         h[0] = 80;
         return h;
       }(), 24},
      {"pixels short by a byte", header(3, 2, 24), 23},
      {"colour table outside the block", [] {
         auto h = header(3, 2, 8, 256);
         // One entry short: the header still claims 256 colours but the block holds 255.
         h.resize(40 + 255 * 4);
         return h;
       }(), 8},
      {"colour table too long", header(3, 2, 8, 300), 8},
      {"depth 7", header(3, 2, 7), 24},
      {"width 0", header(0, 2, 24), 24},
      {"huge", header(30000, 30000, 32), 24},
      {"compressed", [] {
         auto h = header(3, 2, 24);
         h[16] = 1;
         return h;
       }(), 24},
  };
  for (const Bad& b : bad) {
    std::string why;
    EXPECT_FALSE(bmpFromDib(b.info, std::vector<uint8_t>(b.pixelBytes, 0), &why)) << b.name;
    EXPECT_FALSE(why.empty()) << b.name;
  }
}

}  // namespace
}  // namespace zorv::engine
