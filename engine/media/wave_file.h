// WAVE files as the mixer plays them: 16-bit samples, one or two channels, at the file's own rate.
//
// The reader takes outside input. PCM of every layout the format allows (8-bit unsigned, 16, 24 and
// 32-bit signed, any channel count and rate, extra chunks before "data", a data length that is not a
// whole number of frames, the extensible header) is read here; every other encoding (ADPCM, mu-law,
// A-law, float) goes through libsndfile. A file cut short plays what it holds; a file that is not a
// usable WAVE gives nothing plus a reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorv::engine {

struct Pcm {
  int rate = 0;
  int channels = 0;               // 1 or 2: further channels are dropped
  std::vector<int16_t> samples;   // interleaved
  size_t frames() const { return channels == 0 ? 0 : samples.size() / static_cast<size_t>(channels); }
};

// Longer sounds are cut here: no voice or effect comes near it (about 12 minutes of 44.1 kHz stereo).
constexpr size_t kMaxWaveSamples = size_t{64} << 20;

std::optional<Pcm> decodeWave(std::span<const uint8_t> file, std::string* why);

}  // namespace zorv::engine
