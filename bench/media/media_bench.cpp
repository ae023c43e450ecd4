// The mixer's cost for one second of 44.1 kHz stereo output with the WAVE, MIDI and MP3 voices all
// playing, beside its anchor: FluidSynth alone rendering the same MIDI second. "core_percent" is the share
// of one core that one second of sound costs.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fluidsynth.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_summary.h"
#include "engine/media/midi_file.h"
#include "engine/media/midi_synth.h"
#include "engine/media/mixer.h"
#include "engine/media/mp3_stream.h"
#include "engine/media/sound_sources.h"
#include "engine/media/wave_file.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::engine {
namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 441;  // what the device pulls at a time: 10 ms

void number(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[5];
  int n = 0;
  b[n++] = v & 0x7F;
  while (v >>= 7) b[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
  while (n) out.push_back(b[--n]);
}

// A busy format-1 song: a tempo track and four instrument tracks (chords, bass, melody, drums),
// sixteenth notes at 120 beats per minute, for a minute.
std::vector<uint8_t> busySong() {
  std::vector<std::vector<uint8_t>> tracks(5);
  auto ev = [](std::vector<uint8_t>& t, uint32_t delta, std::initializer_list<uint8_t> bytes) {
    number(t, delta);
    t.insert(t.end(), bytes);
  };
  ev(tracks[0], 0, {0xFF, 0x51, 3, 0x07, 0xA1, 0x20});
  const uint8_t programs[4] = {0, 33, 73, 0};
  for (int tr = 1; tr <= 4; ++tr) {
    uint8_t ch = tr == 4 ? 9 : static_cast<uint8_t>(tr - 1);
    ev(tracks[tr], 0, {static_cast<uint8_t>(0xC0 | ch), programs[tr - 1]});
    for (int step = 0; step < 480; ++step) {
      uint8_t note = tr == 4 ? (step % 4 == 0 ? 36 : 42) : static_cast<uint8_t>(48 + tr * 7 + (step * 5) % 12);
      int voices = tr == 1 ? 3 : 1;
      for (int v = 0; v < voices; ++v) ev(tracks[tr], 0, {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(note + v * 4), 90});
      for (int v = 0; v < voices; ++v)
        ev(tracks[tr], v == 0 ? 120 : 0, {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(note + v * 4), 0});
    }
  }
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 5, 0x01, 0xE0};
  for (auto& t : tracks) {
    t.insert(t.end(), {0, 0xFF, 0x2F, 0});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    for (int i = 3; i >= 0; --i) file.push_back(static_cast<uint8_t>(t.size() >> (8 * i)));
    file.insert(file.end(), t.begin(), t.end());
  }
  return file;
}

MidiSynth& synth() {
  static MidiSynth s;
  static bool loaded = [] {
    s.startLoading(chooseSoundFont(), kRate);
    s.waitUntilReady();
    return true;
  }();
  (void)loaded;
  return s;
}

std::shared_ptr<const MidiSong> song() {
  static auto s = std::make_shared<const MidiSong>(*loadMidi(busySong(), kRate, nullptr));
  return s;
}

std::shared_ptr<const Pcm> tone(int rate, int channels, int seconds) {
  auto p = std::make_shared<Pcm>();
  p->rate = rate;
  p->channels = channels;
  for (int i = 0; i < rate * seconds; ++i)
    for (int c = 0; c < channels; ++c) p->samples.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.05 + c)));
  return p;
}

// An MP3 of 30 s made by lame once per run; empty when lame is missing.
std::string mp3File() {
  static testing::TempFolder dir("mp3bench");
  static std::string path = [] {
    std::string wav = dir / "t.wav", mp3 = dir / "t.mp3";
    FILE* f = std::fopen(wav.c_str(), "wb");
    auto pcm = tone(44100, 2, 30);
    uint32_t bytes = static_cast<uint32_t>(pcm->samples.size() * 2);
    uint32_t header[11] = {0x46464952, 36 + bytes, 0x45564157, 0x20746d66, 16, 0x00020001, 44100, 44100 * 4, 0x00100004, 0x61746164, bytes};
    std::fwrite(header, 4, 11, f);
    std::fwrite(pcm->samples.data(), 2, pcm->samples.size(), f);
    std::fclose(f);
    return testing::runCommand("lame --quiet -b 128 " + wav + " " + mp3 + " 2>/dev/null") == 0 ? mp3 : std::string();
  }();
  return path;
}

void percentOfCore(benchmark::State& state) {
  // Each iteration renders one second: the time per iteration as a share of that second.
  state.counters["core_percent"] = benchmark::Counter(0.01, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One second of output an iteration, pulled in the device's blocks; with `song`, the song starts again
// whenever it has ended.
void mixSeconds(benchmark::State& state, Mixer& mixer, bool song) {
  std::vector<int16_t> out(kBlock * 2);
  for (auto _ : state) {
    for (int block = 0; block < kRate / kBlock; ++block) {
      mixer.mix(out.data(), kBlock);
      benchmark::DoNotOptimize(out.data());
    }
    if (song && mixer.midiEnded()) mixer.restartMidi();
  }
}

// The busy song on the synthesizer and a looping mono WAVE.
void playSongAndWave(Mixer& mixer) {
  mixer.playMidi(song());
  mixer.play(VoiceKind::Wave, memorySource(tone(22050, 1, 5)), true);
}

void BM_FluidSynthAlone(benchmark::State& state) {
  fluid_synth_t* s = synth().ready();
  std::vector<float> out(kBlock * 2);
  const auto& events = song()->events;
  size_t next = 0;
  uint64_t position = 0;
  for (auto _ : state) {
    for (int block = 0; block < kRate / kBlock; ++block) {
      for (; next < events.size() && events[next].frame < position + kBlock; ++next) {
        const MidiEvent& e = events[next];
        int ch = e.status & 0x0F;
        switch (e.status & 0xF0) {
          case 0x80: fluid_synth_noteoff(s, ch, e.data1); break;
          case 0x90: fluid_synth_noteon(s, ch, e.data1, e.data2); break;
          case 0xC0: fluid_synth_program_change(s, ch, e.data1); break;
          default: break;
        }
      }
      fluid_synth_write_float(s, kBlock, out.data(), 0, 2, out.data(), 1, 2);
      position += kBlock;
      benchmark::DoNotOptimize(out.data());
    }
    if (next >= events.size()) next = 0, position = 0;
  }
  percentOfCore(state);
}
BENCHMARK(BM_FluidSynthAlone)->Unit(benchmark::kMillisecond);

void BM_MixerWaveMidiMp3(benchmark::State& state) {
  Mixer mixer(&synth());
  playSongAndWave(mixer);
  std::shared_ptr<Mp3Stream> stream;
  std::string mp3 = mp3File();
  void* lib = dlopen(ZORV_PLUGIN_DIR "/mp3dec.so", RTLD_NOW | RTLD_LOCAL);
  if (mp3.empty() || !lib) {
    state.SkipWithError("no MP3 to stream (lame, or the mp3dec plug-in, missing)");
    return;
  }
  stream = Mp3Stream::start(lib, reinterpret_cast<ZorvDecodeMP3>(dlsym(lib, "decodeMP3")), mp3, true, true);
  mixer.play(VoiceKind::Mp3, stream->voice(), false);
  mixSeconds(state, mixer, true);
  mixer.stop(VoiceKind::Mp3);
  stream->stop(4000);
  percentOfCore(state);
}
BENCHMARK(BM_MixerWaveMidiMp3)->Unit(benchmark::kMillisecond);

// The same without the MP3 stream, whose voice waits for its worker whenever the benchmark pulls faster
// than the worker decodes (a device never pulls faster than real time).
void BM_MixerWaveMidi(benchmark::State& state) {
  Mixer mixer(&synth());
  playSongAndWave(mixer);
  mixSeconds(state, mixer, true);
  percentOfCore(state);
}
BENCHMARK(BM_MixerWaveMidi)->Unit(benchmark::kMillisecond);

// The mixing alone: the same sampled voices without the synthesizer's rendering.
void BM_MixerWaveAndPcm(benchmark::State& state) {
  Mixer mixer(nullptr);
  mixer.play(VoiceKind::Wave, memorySource(tone(22050, 1, 5)), true);
  mixer.play(VoiceKind::Mp3, memorySource(tone(44100, 2, 5)), true);
  mixer.play(VoiceKind::Cd, memorySource(tone(48000, 2, 5)), true);
  mixSeconds(state, mixer, false);
  percentOfCore(state);
}
BENCHMARK(BM_MixerWaveAndPcm)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorv::engine

int main(int argc, char** argv) { return zorv::bench::runWithSummary(argc, argv, {}); }
