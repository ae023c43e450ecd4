// Writes the sample game's sounds into a folder: its music as a standard MIDI file (a slow koto tune
// over held strings, played through the engine's synthesizer), and the rain and a door as WAVE files.
// All of it is computed here, the noise from a fixed seed, so the repository holds no sound files and
// every build writes the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void be(Bytes& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void le(Bytes& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One track of MIDI events, each written with its delta time since the one before.
class Track {
 public:
  void event(uint32_t delta, std::initializer_list<uint8_t> bytes) {
    variableLength(delta);
    data_.insert(data_.end(), bytes);
  }
  void note(uint32_t delta, uint8_t channel, uint8_t key, uint8_t velocity, uint32_t length) {
    event(delta, {static_cast<uint8_t>(0x90 | channel), key, velocity});
    event(length, {static_cast<uint8_t>(0x80 | channel), key, 0});
  }
  const Bytes& bytes() const { return data_; }

 private:
  void variableLength(uint32_t v) {
    uint8_t groups[5];
    int n = 0;
    do groups[n++] = v & 0x7F, v >>= 7;
    while (v);
    while (n--) data_.push_back(static_cast<uint8_t>(groups[n] | (n ? 0x80 : 0)));
  }
  Bytes data_;
};

constexpr uint32_t kBeat = 480;

void chunk(Bytes& out, const char* tag, const Bytes& body) {
  out.insert(out.end(), tag, tag + 4);
  be(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
}

// Format 1: a koto tune in the old five-note scale on E, played twice (the second time an octave
// up), over a track of held string chords, four beats each. The script's `play` loops the whole.
Bytes music() {
  struct Step {
    uint8_t key, halves;  // key 0: a rest
  };
  constexpr Step kTune[] = {{64, 2}, {65, 2}, {69, 4}, {71, 2}, {72, 2}, {71, 4}, {69, 2}, {65, 2}, {64, 4},
                            {0, 4},  {76, 2}, {72, 2}, {71, 4}, {69, 2}, {71, 2}, {65, 3}, {64, 5}, {0, 8}};
  constexpr uint8_t kChords[][2] = {{40, 47}, {45, 52}, {41, 48}, {40, 47}};
  Track tune;
  tune.event(0, {0xFF, 0x51, 0x03, 0x0B, 0x71, 0xB0});  // 750000 us a beat: 80 beats a minute
  tune.event(0, {0xC0, 107});                           // koto
  uint32_t halves = 0;
  for (int round = 0; round < 2; ++round) {
    uint32_t rest = 0;
    for (const Step& s : kTune) {
      const uint32_t length = s.halves * kBeat / 2;
      halves += s.halves;
      if (!s.key) {
        rest += length;
        continue;
      }
      tune.note(rest, 0, static_cast<uint8_t>(s.key + 12 * round), 96, length);
      rest = 0;
    }
    if (rest) tune.event(rest, {0xB0, 64, 0});  // a rest at the end still takes its time
  }
  tune.event(0, {0xFF, 0x2F, 0x00});
  Track strings;
  strings.event(0, {0xC1, 49});
  strings.event(0, {0xB1, 7, 70});
  for (uint32_t bar = 0; bar * 8 < halves; ++bar) {
    const uint8_t* chord = kChords[bar % 4];
    strings.event(0, {0x91, chord[0], 50});
    strings.event(0, {0x91, chord[1], 45});
    strings.event(4 * kBeat, {0x81, chord[0], 0});
    strings.event(0, {0x81, chord[1], 0});
  }
  strings.event(0, {0xFF, 0x2F, 0x00});
  Bytes header;
  be(header, 1, 2);
  be(header, 2, 2);
  be(header, kBeat, 2);
  Bytes out;
  chunk(out, "MThd", header);
  chunk(out, "MTrk", tune.bytes());
  chunk(out, "MTrk", strings.bytes());
  return out;
}

constexpr int kRate = 22050;

Bytes wave(const std::vector<double>& samples) {
  Bytes out;
  auto tag = [&](const char* s) { out.insert(out.end(), s, s + 4); };
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF");
  le(out, 36 + data, 4);
  tag("WAVE");
  tag("fmt ");
  le(out, 16, 4);
  le(out, 1, 2);  // PCM
  le(out, 1, 2);  // mono
  le(out, kRate, 4);
  le(out, kRate * 2, 4);
  le(out, 2, 2);
  le(out, 16, 2);
  tag("data");
  le(out, data, 4);
  for (double s : samples) le(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::fmax(-1, std::fmin(1, s)) * 32000))), 2);
  return out;
}

// A fixed-seed generator: the same noise on every machine.
class Noise {
 public:
  double next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2 - 1;
  }

 private:
  uint64_t state_ = 0x5EEDULL;
};

// Steady rain: noise through two low-pass stages, with scattered louder drops. Four seconds that the
// script loops; the first and last tenth of a second are blended so the seam makes no click.
std::vector<double> rain() {
  Noise noise;
  const size_t n = 4 * kRate;
  std::vector<double> s(n);
  double a = 0, b = 0, drop = 0;
  for (size_t i = 0; i < n; ++i) {
    a += 0.35 * (noise.next() - a);
    b += 0.5 * (a - b);
    if (noise.next() > 0.9993) drop = 0.5;
    drop *= 0.995;
    s[i] = 0.45 * b + drop * noise.next();
  }
  const size_t fade = kRate / 10;
  for (size_t i = 0; i < fade; ++i) {
    const double w = static_cast<double>(i) / fade;
    s[i] = s[i] * w + s[n - fade + i] * (1 - w);
  }
  s.resize(n - fade);
  return s;
}

// A heavy wooden door: a long creak (a rising, wavering tone rich in overtones), then the thud of it
// closing.
std::vector<double> door() {
  Noise noise;
  std::vector<double> s(static_cast<size_t>(1.6 * kRate));
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    if (t < 1.0) {
      const double pitch = 180 + 120 * t + 25 * std::sin(2 * M_PI * 7 * t);
      phase += 2 * M_PI * pitch / kRate;
      const double envelope = std::sin(M_PI * t) * 0.35;
      v += envelope * (std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase)) / 1.8;
      v += envelope * 0.15 * noise.next();
    }
    if (t >= 1.1) {
      const double u = t - 1.1;
      v += 0.9 * std::exp(-u * 14) * (std::sin(2 * M_PI * 70 * u) + 0.4 * noise.next());
    }
    s[i] = v;
  }
  return s;
}

bool write(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sample_sounds FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  for (auto [name, bytes] : {std::pair{"/music.mid", music()}, {"/rain.wav", wave(rain())}, {"/door.wav", wave(door())}})
    if (!write(dir + name, bytes)) {
      std::fprintf(stderr, "sample_sounds: cannot write %s%s\n", dir.c_str(), name);
      return 1;
    }
  return 0;
}
