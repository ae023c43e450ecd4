/*
 * Adds the sampled voices and the MIDI song into one 16-bit stereo stream. A pull enters at mix,
 * which clears acc_, has mixSampled add the voices under lock_ and mixMidi add the song under
 * midiLock_, then clamps the sums. Control calls change voices and song under the same two locks,
 * which are taken one after the other and not nested; group volumes are atomics and need neither.
 */
#include "engine/media/mixer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>

#include "engine/media/midi_synth.h"
#include "platform/audio_device.h"

namespace zorv::engine {

namespace {

constexpr int kSourceBlock = 512;
constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr uint64_t kMidiTail = Mixer::kRate * 2;

VolumeGroup groupOf(VoiceKind kind) {
  switch (kind) {
    case VoiceKind::Wave: return VolumeGroup::Effects;
    case VoiceKind::Movie: return VolumeGroup::Movies;
    case VoiceKind::Cd:
    case VoiceKind::Mp3: break;
  }
  return VolumeGroup::Music;
}

}  // namespace

Mixer::Mixer(MidiSynth* synth) : synth_(synth) {}

Mixer::~Mixer() {
  // The device's callback captures this, so the device is closed before the members it uses go
  // away.
  if (device_) device_->close();
}

bool Mixer::attach(platform::AudioDevice& device) {
  if (device_) device_->close();
  device_ = &device;
  return device.open([this](int16_t* out, int frames) { mix(out, frames); });
}

void Mixer::play(VoiceKind kind, std::unique_ptr<SoundSource> source, bool loop) {
  Sampled fresh;
  fresh.source = std::move(source);
  fresh.loop = loop;
  // No source means a voice that is done from the start, which is how stop works.
  fresh.done = fresh.source == nullptr;
  fresh.buffer.resize(kSourceBlock * 2);
  std::unique_ptr<SoundSource> old;
  {
    std::lock_guard hold(lock_);
    Sampled& v = voices_[static_cast<int>(kind)];
    // The level belongs to the voice, so it outlives a change of sound.
    fresh.volume = v.volume;
    old = std::move(v.source);
    v = std::move(fresh);
  }
  // The old source is released outside the lock: closing a file may take a while.
}

void Mixer::stop(VoiceKind kind) { play(kind, nullptr, false); }

bool Mixer::sounding(VoiceKind kind) {
  std::lock_guard hold(lock_);
  return !voices_[static_cast<int>(kind)].done;
}

void Mixer::setVolume(VoiceKind kind, int percent) {
  std::lock_guard hold(lock_);
  voices_[static_cast<int>(kind)].volume = std::clamp(percent, 0, 100) * 256 / 100;
}

void Mixer::setGroupVolume(VolumeGroup group, int percent) {
  groupVolume_[static_cast<size_t>(group)].store(std::clamp(percent, 0, 100) * 256 / 100, std::memory_order_relaxed);
}

void Mixer::playMidi(std::shared_ptr<const MidiSong> song) {
  std::lock_guard hold(midiLock_);
  if (fluid_synth_t* s = synth_ ? synth_->ready() : nullptr) fluid_synth_system_reset(s);
  // A fresh state also drops the old song's tail, so nothing is rendered after a stop.
  midi_ = Midi{};
  midi_.song = std::move(song);
  midi_.ended = midi_.song == nullptr;
}

void Mixer::stopMidi() { playMidi(nullptr); }

bool Mixer::midiEnded() {
  std::lock_guard hold(midiLock_);
  return midi_.ended;
}

void Mixer::restartMidi() {
  std::shared_ptr<const MidiSong> song;
  {
    std::lock_guard hold(midiLock_);
    // Only copied here: playMidi takes midiLock_ itself, and the mutex is not recursive. A song
    // that ended is still held and plays again; after stopMidi this is null and the voice stays
    // stopped.
    song = midi_.song;
  }
  playMidi(std::move(song));
}

Mixer::Fetch Mixer::fetch(Sampled& v, std::array<int32_t, 2>& frame) {
  if (v.bufferAt == v.bufferCount) {
    int n = v.source->read(v.buffer.data(), kSourceBlock);
    // A looping source is rewound and read just once more, so one that is empty even after a
    // rewind ends the voice instead of spinning here.
    if (n == 0 && v.source->finished() && v.loop && v.source->rewind()) n = v.source->read(v.buffer.data(), kSourceBlock);
    if (n == 0) return v.source->finished() ? Fetch::End : Fetch::Wait;
    v.bufferAt = 0;
    v.bufferCount = n;
  }
  if (v.source->channels() == 2) {
    frame = {v.buffer[v.bufferAt * 2], v.buffer[v.bufferAt * 2 + 1]};
  } else {
    frame = {v.buffer[v.bufferAt], v.buffer[v.bufferAt]};
  }
  ++v.bufferAt;
  return Fetch::Frame;
}

void Mixer::mixSampled(Sampled& v, int64_t level, int32_t* acc, int frames) {
  if (v.done) return;
  int rate = v.source->rate();
  if (rate <= 0) return;  // the format is not known yet
  if (rate != v.rate) {
    v.rate = rate;
    // Source frames per output frame in 32.32 fixed point: 22050 Hz gives half of kOne, so a
    // source frame spans two output frames.
    v.step = (static_cast<uint64_t>(rate) << 32) / Mixer::kRate;
  }
  if (!v.primed) {
    Fetch f = fetch(v, v.cur);
    if (f == Fetch::End) v.done = true;
    if (f != Fetch::Frame) return;
    // The next frame may not be there yet: until it is, the first is held.
    v.next = v.cur;
    v.primed = true;
    v.phase = kOne;  // step to the next frame before the first interpolation
  }
  for (int i = 0; i < frames; ++i) {
    // A source at 88200 Hz steps by two kOne and fetches twice per output frame. On a wait, phase
    // stays at or above kOne, so the next pull resumes with this same fetch.
    while (v.phase >= kOne) {
      std::array<int32_t, 2> frame;
      Fetch f = fetch(v, frame);
      if (f == Fetch::End) {
        v.done = true;
        return;
      }
      if (f == Fetch::Wait) return;  // an underrun: silence until the source catches up
      v.cur = v.next;
      v.next = frame;
      v.phase -= kOne;
    }
    // `phase` of the way from `cur` to `next`; at equal rates the frames pass unchanged.
    int64_t t = static_cast<int64_t>(v.phase);
    // With 64-bit t the product cannot overflow: from 100 to 200 at half of kOne gives 150.
    int32_t l = v.cur[0] + static_cast<int32_t>(((v.next[0] - v.cur[0]) * t) >> 32);
    int32_t r = v.cur[1] + static_cast<int32_t>(((v.next[1] - v.cur[1]) * t) >> 32);
    acc[i * 2] += static_cast<int32_t>((l * level) >> 16);
    acc[i * 2 + 1] += static_cast<int32_t>((r * level) >> 16);
    v.phase += v.step;
  }
}

void Mixer::sendMidi(const MidiEvent& e) {
  fluid_synth_t* s = synth_->ready();
  int ch = e.status & 0x0F;
  switch (e.status & 0xF0) {
    case 0x80: fluid_synth_noteoff(s, ch, e.data1); break;
    case 0x90: fluid_synth_noteon(s, ch, e.data1, e.data2); break;
    case 0xA0: fluid_synth_key_pressure(s, ch, e.data1, e.data2); break;
    case 0xB0: fluid_synth_cc(s, ch, e.data1, e.data2); break;
    case 0xC0: fluid_synth_program_change(s, ch, e.data1); break;
    case 0xD0: fluid_synth_channel_pressure(s, ch, e.data1); break;
    // Two 7-bit halves, the low one first: data1 0 and data2 64 give 8192, the centre.
    case 0xE0: fluid_synth_pitch_bend(s, ch, e.data1 | (e.data2 << 7)); break;
    default: break;
  }
}

void Mixer::renderSynth(int32_t* acc, int frames) {
  if (frames <= 0) return;
  const float level = static_cast<float>(groupVolume_[static_cast<size_t>(VolumeGroup::Music)].load(std::memory_order_relaxed)) / 256.0f;
  fluid_synth_t* s = synth_->ready();
  // Floating point, converted here: the library's own 16-bit output adds dither, which would make
  // a song's rests not quite silent.
  synthOut_.resize(static_cast<size_t>(frames) * 2);
  // Left and right go to the same buffer at offsets 0 and 1 with a stride of 2, which interleaves
  // them.
  fluid_synth_write_float(s, frames, synthOut_.data(), 0, 2, synthOut_.data(), 1, 2);
  for (int i = 0; i < frames * 2; ++i) acc[i] += static_cast<int32_t>(std::lrint(std::clamp(synthOut_[i], -1.0f, 1.0f) * 32767.0f * level));
}

int Mixer::sendDueEvents(int budget) {
  Midi& m = midi_;
  const std::vector<MidiEvent>& events = m.song->events;
  int sent = 0;
  for (; sent < budget && m.nextEvent < events.size() && events[m.nextEvent].frame <= m.position; ++sent)
    sendMidi(events[m.nextEvent++]);
  return sent;
}

void Mixer::mixMidi(int32_t* acc, int frames) {
  // Until the synthesizer is ready the song waits at its start.
  if (synth_ == nullptr || synth_->ready() == nullptr) return;
  Midi& m = midi_;
  if (m.song && !m.ended) {
    const std::vector<MidiEvent>& events = m.song->events;
    // A pull of 441 frames may send 30 events; the minimum of 1 keeps very short pulls moving
    // through the song.
    int budget = std::max(1, static_cast<int>(int64_t{frames} * kMidiEventsPerSecond / kRate));
    int done = 0;
    while (done < frames) {
      uint64_t end = m.position + static_cast<uint64_t>(frames - done);
      budget -= sendDueEvents(budget);
      // With the budget spent, events still due wait for the next pull; the sound goes on meanwhile.
      const bool held = budget == 0 && m.nextEvent < events.size() && events[m.nextEvent].frame <= m.position;
      // Rendering stops at the next event's frame so that it sounds exactly there: with 512 frames
      // and an event at 100, 100 are rendered, the event is sent, then 412 follow. A held event's
      // frame is not ahead of position, so using it would give an empty or wrapped length; the
      // rest of the pull is rendered in one piece instead.
      uint64_t until = m.nextEvent < events.size() && !held ? std::min(end, events[m.nextEvent].frame) : end;
      int n = static_cast<int>(until - m.position);
      renderSynth(acc + done * 2, n);
      m.position = until;
      done += n;
    }
    // Both must hold, as a track may end after its last event and held events may still be unsent
    // after the length is reached. The tail starts with the next pull.
    if (m.nextEvent >= events.size() && m.position >= m.song->lengthFrames) {
      m.ended = true;
      m.tail = kMidiTail;
    }
    return;
  }
  if (m.tail > 0) {
    int n = static_cast<int>(std::min<uint64_t>(m.tail, static_cast<uint64_t>(frames)));
    renderSynth(acc, n);
    m.tail -= static_cast<uint64_t>(n);
  }
}

void Mixer::mix(int16_t* out, int frames) {
  acc_.assign(static_cast<size_t>(frames) * 2, 0);
  {
    std::lock_guard hold(lock_);
    for (size_t k = 0; k < voices_.size(); ++k) {
      const int group = groupVolume_[static_cast<size_t>(groupOf(static_cast<VoiceKind>(k)))].load(std::memory_order_relaxed);
      mixSampled(voices_[k], int64_t{voices_[k].volume} * group, acc_.data(), frames);
    }
  }
  {
    std::lock_guard hold(midiLock_);
    mixMidi(acc_.data(), frames);
  }
  // Clamped, not cut to 16 bits: a sum of 40000 becomes 32767 instead of wrapping to a negative
  // sample.
  for (int i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(std::clamp(acc_[i], -32768, 32767));
}

}  // namespace zorv::engine
