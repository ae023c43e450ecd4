#include "engine/media/midi_file.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zorv::engine {

namespace {

// Big-endian read without a bounds check; callers make sure the bytes are there.
uint32_t be(std::span<const uint8_t> b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + i];
  return v;
}

// A track's bytes, read with bounds checks: any read past the end marks the track finished.
struct Cursor {
  std::span<const uint8_t> bytes;
  size_t at = 0;
  bool ended = false;

  uint8_t byte() {
    if (at >= bytes.size()) {
      ended = true;
      return 0;
    }
    return bytes[at++];
  }
  // A variable-length number: at most four bytes, as the format allows.
  uint32_t number() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b = byte();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    return v;
  }
  // Stops at the end of the track if n goes past it. Landing exactly on the end does not set the
  // flag; the next read does.
  void skip(uint32_t n) {
    if (n > bytes.size() - std::min(at, bytes.size())) ended = true;
    at = std::min(bytes.size(), at + n);
  }
};

struct TickEvent {
  uint64_t tick;
  uint32_t order;  // file order, so that events at one tick keep their sequence
  uint8_t status, data1, data2;
  bool tempo;      // a tempo change: data in `micros`
  uint32_t micros;
};

int dataBytes(uint8_t status) {
  uint8_t kind = status & 0xF0;
  return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Appends the track's events to `out`, in file order, until `out` holds more than kMaxMidiEvents.
void readTrack(std::span<const uint8_t> track, std::vector<TickEvent>& out) {
  Cursor c{track};
  uint64_t tick = 0;
  uint8_t running = 0;
  while (!c.ended && out.size() <= kMaxMidiEvents) {
    tick += c.number();
    uint8_t b = c.byte();
    if (c.ended) return;
    uint8_t status = b;
    if (b < 0x80) {
      if (running == 0) return;  // data with no status before it: nothing more can be trusted
      status = running;
      --c.at;
    }
    if (status == 0xFF) {
      uint8_t type = c.byte();
      uint32_t len = c.number();
      if (type == 0x2F) return;
      if (type == 0x51 && len == 3 && c.at + 3 <= track.size()) {
        uint32_t micros = be(track, c.at, 3);
        out.push_back({tick, static_cast<uint32_t>(out.size()), 0, 0, 0, true, micros});
      }
      c.skip(len);
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      c.skip(c.number());
      running = 0;
      continue;
    }
    if (status >= 0xF1) {
      c.skip(status == 0xF2 ? 2 : status == 0xF3 ? 1 : 0);
      continue;
    }
    running = status;
    uint8_t d1 = c.byte() & 0x7F;
    uint8_t d2 = dataBytes(status) == 2 ? c.byte() & 0x7F : 0;
    if (c.ended) return;
    out.push_back({tick, static_cast<uint32_t>(out.size()), status, d1, d2, false, 0});
  }
}

// Bytes without the wrapper come back unchanged. A wrapper with no "data" chunk gives an empty
// span, which the caller then refuses for lack of a header.
std::span<const uint8_t> unwrapRmid(std::span<const uint8_t> file) {
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "RMID", 4) != 0)
    return file;
  for (size_t at = 12; at + 8 <= file.size();) {
    uint32_t size = static_cast<uint32_t>(file[at + 4]) | file[at + 5] << 8 | file[at + 6] << 16 |
                    static_cast<uint32_t>(file[at + 7]) << 24;
    size_t body = at + 8;
    size_t avail = std::min<size_t>(size, file.size() - body);
    if (std::memcmp(file.data() + at, "data", 4) == 0) return file.subspan(body, avail);
    if (size >= file.size() - body) break;
    // RIFF chunks are padded to even length: a body of 5 bytes moves on by 6.
    at = body + size + (size & 1);
  }
  return {};
}

}  // namespace

std::optional<MidiSong> loadMidi(std::span<const uint8_t> file, int sampleRate, std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<MidiSong> {
    if (why) *why = reason;
    return std::nullopt;
  };
  auto tooMany = [](size_t limit, const char* what) {
    return "more than " + std::to_string(limit) + " " + what + " (the most a song is played with)";
  };
  file = unwrapRmid(file);
  if (file.size() < 14 || std::memcmp(file.data(), "MThd", 4) != 0) return fail("no MIDI header");
  uint32_t headerSize = be(file, 4, 4);
  if (headerSize < 6) return fail("a MIDI header too short");
  uint16_t division = static_cast<uint16_t>(be(file, 12, 2));
  // Ticks per quarter note, or SMPTE frames per second and ticks per frame (tempo does not apply).
  bool smpte = (division & 0x8000) != 0;
  uint64_t ticksPerSecond = 0;
  if (smpte) {
    int fps = -static_cast<int8_t>(division >> 8);
    ticksPerSecond = static_cast<uint64_t>(std::max(fps, 1)) * std::max(division & 0xFF, 1);
  } else if (division == 0) {
    return fail("a MIDI division of 0");
  }

  std::vector<TickEvent> ticks;
  size_t tracks = 0;
  size_t at = 8 + static_cast<size_t>(std::min<uint64_t>(headerSize, file.size() - 8));
  while (at + 8 <= file.size()) {
    uint32_t size = be(file, at + 4, 4);
    size_t body = at + 8;
    size_t avail = std::min<size_t>(size, file.size() - body);
    if (std::memcmp(file.data() + at, "MTrk", 4) == 0) {
      if (++tracks > kMaxMidiTracks) return fail(tooMany(kMaxMidiTracks, "tracks").c_str());
      readTrack(file.subspan(body, avail), ticks);
      if (ticks.size() > kMaxMidiEvents) return fail(tooMany(kMaxMidiEvents, "events").c_str());
    }
    if (size > file.size() - body) break;
    at = body + size;
  }
  std::stable_sort(ticks.begin(), ticks.end(), [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });

  MidiSong song;
  const uint64_t limit = kMaxSongSeconds * static_cast<uint64_t>(sampleRate);
  uint64_t tempo = 500000;  // microseconds per quarter note until a tempo event says otherwise
  uint64_t lastTick = 0;
  // Time so far in microseconds times the division, so that no rounding accumulates.
  long double micros = 0;
  for (const TickEvent& t : ticks) {
    uint64_t delta = t.tick - lastTick;
    lastTick = t.tick;
    if (smpte) micros += static_cast<long double>(delta) * 1e6L / ticksPerSecond;
    else micros += static_cast<long double>(delta) * tempo / division;
    uint64_t frame = static_cast<uint64_t>(std::min<long double>(micros * sampleRate / 1e6L, limit + 1.0L));
    if (frame > limit) break;
    if (t.tempo) {
      if (t.micros > 0) tempo = t.micros;
      continue;
    }
    song.events.push_back({frame, t.status, t.data1, t.data2});
    song.lengthFrames = frame;
  }
  return song;
}

}  // namespace zorv::engine
