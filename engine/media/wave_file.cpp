/*
 * Turns the bytes of a WAVE file in memory into interleaved 16-bit samples. decodeWave walks the
 * chunks once, notes the first usable format and the first data chunk, and picks the path: plain
 * PCM is converted directly by readPcm, while any other format code hands the whole file to
 * libsndfile through the callbacks over Memory. Both paths end in keepChannels, which drops
 * surplus channels and limits the length. Channels and rate are checked before either path
 * converts a sample.
 */
#include "engine/media/wave_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zorv::engine {

namespace {

constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 64;

// Reads a little-endian number of up to four bytes without a bounds check, so callers make sure
// the bytes exist: 44 AC 00 00 gives 0xAC44, or 44100.
uint32_t le(std::span<const uint8_t> b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return v;
}

std::nullopt_t fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

struct Layout {
  uint16_t format = 0;
  int channels = 0;
  int rate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Keeps the first two channels (or the one) of each frame.
void keepChannels(Pcm& out, int channels, size_t frames, const auto& sampleAt) {
  out.channels = std::min(channels, 2);
  // The limit counts samples, not frames, so stereo stops at 67108864 / 2 = 33554432 frames. The
  // division needs at least one channel, which is checked before either path gets here.
  frames = std::min(frames, kMaxWaveSamples / static_cast<size_t>(out.channels));
  out.samples.resize(frames * static_cast<size_t>(out.channels));
  int16_t* to = out.samples.data();
  for (size_t f = 0; f < frames; ++f)
    for (int c = 0; c < out.channels; ++c) *to++ = sampleAt(f, c);
}

Pcm readPcm(const Layout& l, std::span<const uint8_t> data) {
  Pcm out;
  out.rate = l.rate;
  int bytes = l.bits / 8;
  // Whole division leaves out a partial last frame: 10 bytes of 16-bit stereo, 4 to a frame, give
  // 2 frames.
  size_t frames = data.size() / static_cast<size_t>(l.blockAlign);
  keepChannels(out, l.channels, frames, [&](size_t f, int c) -> int16_t {
    size_t at = f * static_cast<size_t>(l.blockAlign) + static_cast<size_t>(c) * bytes;
    // The top 16 bits of the sample (8-bit samples are unsigned).
    if (bytes == 1) return static_cast<int16_t>((data[at] - 128) * 256);
    // The high bytes come last, so a 24-bit sample at 6 is read from 7 and 8, dropping the low
    // byte.
    return static_cast<int16_t>(le(data, at + bytes - 2, 2));
  });
  return out;
}

// libsndfile reading from the bytes in memory.
struct Memory {
  std::span<const uint8_t> bytes;
  sf_count_t at = 0;
};

sf_count_t memLength(void* m) { return static_cast<sf_count_t>(static_cast<Memory*>(m)->bytes.size()); }
sf_count_t memSeek(sf_count_t offset, int whence, void* p) {
  auto* m = static_cast<Memory*>(p);
  sf_count_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? memLength(m) : 0;
  // Keeping the position within the bytes means memRead never computes a negative remainder.
  m->at = std::clamp<sf_count_t>(base + offset, 0, memLength(m));
  return m->at;
}
sf_count_t memRead(void* dst, sf_count_t count, void* p) {
  auto* m = static_cast<Memory*>(p);
  sf_count_t n = std::clamp<sf_count_t>(count, 0, memLength(m) - m->at);
  std::memcpy(dst, m->bytes.data() + m->at, static_cast<size_t>(n));
  m->at += n;
  return n;
}
sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memTell(void* p) { return static_cast<Memory*>(p)->at; }

std::optional<Pcm> readWithSndfile(std::span<const uint8_t> file, std::string* why) {
  SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
  Memory m{file};
  SF_INFO info{};
  SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &m);
  if (f == nullptr) return fail(why, "an encoding that cannot be read");
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < 1 || info.samplerate > kMaxRate) {
    sf_close(f);
    return fail(why, "a channel count or rate out of range");
  }
  // Read as floating point and converted here: the library's own float-to-integer path gives
  // silence for some float files.
  std::vector<int16_t> all;
  std::vector<float> block(4096 * static_cast<size_t>(info.channels));
  for (;;) {
    sf_count_t got = sf_readf_float(f, block.data(), 4096);
    if (got <= 0) break;
    for (sf_count_t i = 0; i < got * info.channels; ++i) {
      // clamp passes NaN through, and lround has no specified result for it, so NaN becomes
      // silence first.
      float v = std::isnan(block[i]) ? 0.0f : std::clamp(block[i], -1.0f, 1.0f);
      // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767 and 0.5
      // rounds to 16384.
      all.push_back(static_cast<int16_t>(std::lround(v * 32767.0f)));
    }
    if (all.size() >= kMaxWaveSamples * 2) break;
  }
  sf_close(f);
  Pcm out;
  out.rate = info.samplerate;
  size_t ch = static_cast<size_t>(info.channels);
  keepChannels(out, info.channels, all.size() / ch, [&](size_t fr, int c) { return all[fr * ch + c]; });
  if (out.samples.empty()) return fail(why, "no sound");
  return out;
}

}  // namespace

std::optional<Pcm> decodeWave(std::span<const uint8_t> file, std::string* why) {
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
    return fail(why, "not a WAVE file");
  std::optional<Layout> layout;
  std::span<const uint8_t> data;
  bool haveData = false;
  // The RIFF size is not trusted: chunks are read up to the end of the file.
  for (size_t at = 12; at + 8 <= file.size();) {
    uint32_t size = le(file, at + 4, 4);
    size_t body = at + 8;
    // A chunk that claims 1000 bytes with 300 left gets 300.
    size_t avail = std::min<size_t>(size, file.size() - body);
    if (std::memcmp(file.data() + at, "fmt ", 4) == 0 && avail >= 16 && !layout) {
      Layout l;
      l.format = static_cast<uint16_t>(le(file, body, 2));
      l.channels = static_cast<int>(le(file, body + 2, 2));
      // A rate above the int range turns negative here and is refused by the check for rates below
      // 1.
      l.rate = static_cast<int>(le(file, body + 4, 4));
      l.blockAlign = static_cast<int>(le(file, body + 12, 2));
      l.bits = static_cast<int>(le(file, body + 14, 2));
      // The extensible header names its real encoding in the first two bytes of its sub-format.
      if (l.format == 0xFFFE && avail >= 26) l.format = static_cast<uint16_t>(le(file, body + 24, 2));
      layout = l;
    } else if (std::memcmp(file.data() + at, "data", 4) == 0 && !haveData) {
      data = file.subspan(body, avail);
      haveData = true;
    }
    if (size > file.size() - body) break;
    // Chunks start at even offsets: a 5-byte body is followed by one pad byte, so the step is 6.
    at = body + size + (size & 1);
  }
  if (!layout || !haveData) return fail(why, "no format or no data chunk");
  const Layout& l = *layout;
  if (l.channels < 1 || l.channels > kMaxChannels || l.rate < 1 || l.rate > kMaxRate)
    return fail(why, "a channel count or rate out of range");
  if (l.format != 1) return readWithSndfile(file, why);
  // This equality keeps readPcm inside the data: a frame holds every channel's sample and is never
  // zero bytes long.
  if ((l.bits != 8 && l.bits != 16 && l.bits != 24 && l.bits != 32) || l.blockAlign != l.channels * l.bits / 8)
    return fail(why, "a PCM layout that does not add up");
  Pcm pcm = readPcm(l, data);
  return pcm;
}

}  // namespace zorv::engine
