// The mixer on its own: resampling, channels, loops and levels, pulled as the device pulls it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/midi_synth.h"
#include "engine/media/mixer.h"
#include "engine/media/sound_sources.h"

namespace zorv::engine {
namespace {

// Drives the mixer by hand: short clips with known samples are built in memory, started as voices
// and pulled as interleaved stereo, so the expected output can be worked out exactly. Each test
// makes its own mixer without a synthesizer, and no state passes between them. Pulling moves the
// voices on, so later checks in a test depend on the frames already taken.
std::shared_ptr<const Pcm> pcmOf(int rate, int channels, std::vector<int16_t> samples) {
  auto p = std::make_shared<Pcm>();
  p->rate = rate;
  p->channels = channels;
  p->samples = std::move(samples);
  return p;
}

std::vector<int16_t> pull(Mixer& m, int frames, int block = 441) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  // The last block is cut to the frames left, which keeps the mixer inside the buffer.
  for (int at = 0; at < frames; at += block) m.mix(out.data() + at * 2, std::min(block, frames - at));
  return out;
}

TEST(Mixer, AtTheDeviceRateFramesPassUnchangedAndInPlace) {
  Mixer m(nullptr);
  std::vector<int16_t> s;
  for (int i = 0; i < 1000; ++i) s.push_back(static_cast<int16_t>(i * 31)), s.push_back(static_cast<int16_t>(-i * 7));
  m.play(VoiceKind::Wave, memorySource(pcmOf(44100, 2, s)), false);
  auto out = pull(m, 1200, 100);
  // Every frame but the last (which has no successor to interpolate to), then silence.
  for (int i = 0; i < 999; ++i) {
    ASSERT_EQ(out[i * 2], s[i * 2]) << i;
    ASSERT_EQ(out[i * 2 + 1], s[i * 2 + 1]) << i;
  }
  for (int i = 1000; i < 1200; ++i) ASSERT_EQ(out[i * 2], 0);
  EXPECT_FALSE(m.sounding(VoiceKind::Wave));
}

TEST(Mixer, LowerRatesAreInterpolatedAndMonoFillsBothChannels) {
  Mixer m(nullptr);
  m.play(VoiceKind::Wave, memorySource(pcmOf(22050, 1, {0, 1000, 2000, 3000, 4000, 5000})), false);
  auto out = pull(m, 12);
  std::vector<int16_t> left;
  for (int i = 0; i < 12; ++i) {
    left.push_back(out[i * 2]);
    EXPECT_EQ(out[i * 2], out[i * 2 + 1]);
  }
  // Each output frame advances half a source frame: frame 1 falls between 0 and 1000 and gives
  // 500, frame 9 between 4000 and 5000 gives 4500. Frame 10 would need a successor to 5000, so
  // silence starts there.
  EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 0, 0}));
}

TEST(Mixer, ALoopStartsAgainWithoutAGapAndVoicesAddUp) {
  Mixer m(nullptr);
  m.play(VoiceKind::Wave, memorySource(pcmOf(44100, 1, {100, 200, 300})), true);
  m.play(VoiceKind::Cd, memorySource(pcmOf(44100, 1, std::vector<int16_t>(100, 30000))), false);
  m.setVolume(VoiceKind::Cd, 50);
  auto out = pull(m, 9);
  std::vector<int16_t> left;
  for (int i = 0; i < 9; ++i) left.push_back(out[i * 2]);
  EXPECT_EQ(left, (std::vector<int16_t>{15100, 15200, 15300, 15100, 15200, 15300, 15100, 15200, 15300}));
  // Full level on both clips instead of wrapping round.
  m.setVolume(VoiceKind::Cd, 100);
  m.play(VoiceKind::Mp3, memorySource(pcmOf(44100, 1, std::vector<int16_t>(100, 30000))), false);
  out = pull(m, 4);
  // Nine frames leave the loop back at 100, so the sum is 100 + 30000 + 30000 = 60100, clamped to
  // 32767.
  EXPECT_EQ(out[0], 32767);
  m.stop(VoiceKind::Wave);
  EXPECT_FALSE(m.sounding(VoiceKind::Wave));
  EXPECT_TRUE(m.sounding(VoiceKind::Cd));
}

// The reader's volume of a voice's group scales it on top of the voice's own level (a CD fade): each
// kind answers to its group and to no other.
TEST(Mixer, EachVoiceFollowsItsGroupsVolumeOnTopOfItsOwn) {
  const struct {
    VoiceKind kind;
    VolumeGroup group;
  } rows[] = {{VoiceKind::Wave, VolumeGroup::Effects},
              {VoiceKind::Cd, VolumeGroup::Music},
              {VoiceKind::Mp3, VolumeGroup::Music},
              {VoiceKind::Movie, VolumeGroup::Movies}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.kind));
    Mixer m(nullptr);
    for (VolumeGroup g : {VolumeGroup::Music, VolumeGroup::Effects, VolumeGroup::Movies})
      m.setGroupVolume(g, g == row.group ? 50 : 0);
    m.play(row.kind, memorySource(pcmOf(44100, 1, std::vector<int16_t>(100, 20000))), false);
    EXPECT_EQ(pull(m, 4)[2], 10000);
    m.setVolume(row.kind, 50);
    EXPECT_EQ(pull(m, 4)[2], 5000);
    m.setGroupVolume(row.group, 0);
    EXPECT_EQ(pull(m, 4)[2], 0);
    m.setGroupVolume(row.group, 100);
    EXPECT_EQ(pull(m, 4)[2], 10000);
  }
}

TEST(Mixer, AMidiSongWithoutASynthesizerWaitsAtItsStart) {
  Mixer m(nullptr);
  auto song = std::make_shared<MidiSong>();
  song->events.push_back({0, 0x90, 60, 100});
  song->lengthFrames = 441;
  m.playMidi(song);
  // Ten times the song's length is pulled, yet it must not count as ended until it is stopped.
  pull(m, 4410);
  EXPECT_FALSE(m.midiEnded());
  m.stopMidi();
  EXPECT_TRUE(m.midiEnded());
}

// A flood of events at one moment goes to the synthesizer a bounded number per pull, over the pulls
// that follow, so no pull (and no lock it holds) lasts long whatever the song holds.
TEST(Mixer, EventsDueAtOnceAreSentABoundedNumberPerPull) {
  MidiSynth synth;
  synth.startLoading("", Mixer::kRate);  // no instruments: the events are sent all the same
  synth.waitUntilReady();
  Mixer m(&synth);
  constexpr int kBlock = 441;
  constexpr size_t kPerPull = size_t{kBlock} * Mixer::kMidiEventsPerSecond / Mixer::kRate;
  auto song = std::make_shared<MidiSong>();
  for (size_t i = 0; i < 10 * kPerPull; ++i) song->events.push_back({0, 0x90, static_cast<uint8_t>(i % 128), 100});
  m.playMidi(song);
  for (int i = 0; i < 9; ++i) {
    pull(m, kBlock);
    ASSERT_FALSE(m.midiEnded()) << "pull " << i << " sent more than its share";
  }
  pull(m, kBlock);
  EXPECT_TRUE(m.midiEnded());
}

}  // namespace
}  // namespace zorv::engine
