#include "engine/media/sound_player.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "common/byte_io.h"
#include "common/regular_file.h"
#include "common/sjis.h"
#include "platform/game_files.h"
#include "engine/graphics/graphics_texts.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/core/message_pump.h"
#include "engine/media/midi_file.h"
#include "engine/media/midi_synth.h"
#include "engine/media/mixer.h"
#include "engine/media/movie_player.h"
#include "engine/media/mp3_stream.h"
#include "engine/media/plugins.h"
#include "engine/media/sound_sources.h"
#include "engine/media/wave_file.h"

namespace zorv::engine {

namespace fs = std::filesystem;

namespace {

constexpr int kMp3StopWaitMs = 4000;
constexpr uint64_t kMaxSoundFileBytes = uint64_t{256} << 20;
constexpr const char* kTrackExtensions[] = {"ogg", "flac", "wav", "mp3"};

void note(Engine& e, const char* kind, const char* action, std::string_view name, bool loop) {
  e.platform.transcript().noteSjis("sound", {kind, action, name, loop ? "1" : "0"});
}

[[noreturn]] void cannotOpen(Engine& e, std::string_view name) {
  errorBox(e, gfxtext::kLoadErrorTitle, formatMessage(gfxtext::kCannotOpenFile.data(), std::string(name).c_str()));
}

std::string locate(Engine& e, std::string_view name, TempCopy& temp) {
  if (std::optional<std::string> path = findMediaFile(e, name, temp)) return *path;
  cannotOpen(e, name);
}

// The text after the first "." of the name, compared exactly: registrations are lower case, so an
// upper-case extension finds no plug-in.
std::string_view extensionOf(std::string_view name) {
  // The first dot counts, not the last: "a.b.mid" gives "b.mid", which is not "mid" and so needs a
  // plug-in registered for "b.mid".
  size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

// A file whose extension is not `own` goes through the sound plug-in registered for it, into
// `output` in the temporary folder; that output becomes the temporary copy. Nothing when the plug-in
// lacks its export (the sound is then not played).
std::optional<std::string> convert(Engine& e, std::string_view name, std::string path, const char* own,
                                   const char* output, TempCopy& temp) {
  std::string_view ext = extensionOf(name);
  if (ext == own) return path;
  std::optional<int> plugin = findPlugin(e, PluginTable::Sound, ext);
  if (!plugin) cannotOpen(e, name);
  const std::string& entry = e.media.tables[static_cast<int>(PluginTable::Sound)][static_cast<size_t>(*plugin)];
  void* lib = libraryFor(e, PluginTable::Sound, entryLibrary(entry), ext);
  auto expand = reinterpret_cast<ZorvExpand>(lib ? dlsym(lib, "expand") : nullptr);
  if (!expand || e.tempFolder.empty()) return std::nullopt;
  std::string destination = e.tempFolder + output;
  expand(path.c_str(), destination.c_str());
  temp.remove();
  temp.path = destination;
  return destination;
}

std::optional<std::vector<uint8_t>> readSoundFile(const std::string& path) {
  return readFile(path, nullptr, kMaxSoundFileBytes);
}

// The CD's tracks: cd/trackNN.ogg (.flac, .wav, .mp3) in the game folder, in any letter case.
void scanTracks(MediaState& m) {
  m.cdScanned = true;
  m.cdFiles.clear();
  std::error_code ec;
  fs::path folder;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec))
    if (asciiLower(it->path().filename().string(), false) == "cd" && it->is_directory(ec)) folder = it->path();
  if (folder.empty()) return;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string file = asciiLower(it->path().filename().string(), false);
    if (file.rfind("track", 0) != 0) continue;
    // Starts behind "track" and takes at most three digits, which keeps stoi in range:
    // "track07.ogg" ends at 7 and gives track 7, while "track1234.ogg" stops in front of the 4 and
    // is skipped.
    size_t digits = 5;
    while (digits < file.size() && digits < 8 && file[digits] >= '0' && file[digits] <= '9') ++digits;
    if (digits == 5 || digits >= file.size() || file[digits] != '.') continue;
    int track = std::stoi(file.substr(5, digits - 5));
    std::string ext = file.substr(digits + 1);
    auto rank = std::find(std::begin(kTrackExtensions), std::end(kTrackExtensions), ext);
    if (rank == std::end(kTrackExtensions) || track < 1) continue;
    // The index is the track number itself, so slot 0 stays empty and missing numbers leave empty
    // slots.
    if (m.cdFiles.size() <= static_cast<size_t>(track)) m.cdFiles.resize(static_cast<size_t>(track) + 1);
    std::string& slot = m.cdFiles[static_cast<size_t>(track)];
    // Two files for one track: the first kind in the list above wins.
    if (!slot.empty()) {
      std::string had = asciiLower(fs::path(slot).extension().string().substr(1), false);
      if (std::find(std::begin(kTrackExtensions), std::end(kTrackExtensions), had) < rank) continue;
    }
    slot = it->path().string();
  }
  // The highest track number, not the count of files: tracks 2 and 5 alone make 6 slots and give
  // 5.
  m.cdTracks = static_cast<int32_t>(m.cdFiles.empty() ? 0 : m.cdFiles.size() - 1);
}

}  // namespace

std::optional<std::string> findMediaFile(Engine& e, std::string_view name, TempCopy& temp) {
  if (std::optional<std::string> path = platform::findGameFile(name)) return path;
  // extractFromArchive overwrites its argument with the extracted file's path, so it works on a
  // copy of the name; temp is set only when a file was extracted.
  std::string copy(name);
  if (!extractFromArchive(e, copy)) return std::nullopt;
  temp.path = copy;
  return copy;
}

void cannotOpenMedia(Engine& e, std::string_view name) { cannotOpen(e, name); }

void startMedia(Engine& e) {
  MediaState& m = e.media;
  if (m.started) return;
  m.started = true;
  m.headless = e.platform.headless();
  m.synth = std::make_unique<MidiSynth>();
  m.synth->startLoading(chooseSoundFont(), Mixer::kRate);
  m.mixer = std::make_unique<Mixer>(m.synth.get());
  m.mixer->attach(e.platform.audio());
  applyVolumes(e);
}

void applyVolumes(Engine& e) {
  Mixer* mixer = e.media.mixer.get();
  if (!mixer) return;
  for (size_t g = 0; g < kVolumeGroups; ++g) mixer->setGroupVolume(static_cast<VolumeGroup>(g), e.reader.volume[g]);
}

void playCd(Engine& e, int32_t track, bool loop, std::string_view name) {
  startMedia(e);
  MediaState& m = e.media;
  if (track == 0) {
    stopCd(e);
    return;
  }
  if (track == m.sound->cdTrack && m.mixer->sounding(VoiceKind::Cd)) return;
  stopCd(e);
  m.sound.edit().cdTrack = track;
  m.sound.edit().cdLoop = loop;
  m.cdName = std::string(name);
  if (m.cdUnavailable || e.reader.warping) return;
  if (!m.cdScanned) scanTracks(m);
  if (m.cdTracks == 0) {
    m.cdUnavailable = true;  // no disc: CD music stays silent for the rest of the run
    return;
  }
  int32_t play = std::min(track, m.cdTracks);
  // Only a regular file is a track: a FIFO or a device in the folder would block the open or never end.
  const std::string& path = play >= 1 ? m.cdFiles[static_cast<size_t>(play)] : std::string();
  std::optional<RegularFile> file = play >= 1 ? RegularFile::open(path, kNoSizeLimit) : std::nullopt;
  if (play >= 1 && !file) cannotOpen(e, fs::path(path).lexically_normal().string());
  note(e, "cd", "play", name, loop);
  if (!file) return;
  if (auto source = fileSource(path, std::move(*file))) {
    m.mixer->setVolume(VoiceKind::Cd, 100);
    m.mixer->play(VoiceKind::Cd, std::move(source), loop);
  }
}

void stopCd(Engine& e) {
  MediaState& m = e.media;
  if (!m.started || m.sound->cdTrack == -1) return;
  if (!m.cdUnavailable && !e.reader.warping) {
    if (m.cdFadeOut > 0 && !m.cdFadeOff && m.mixer->sounding(VoiceKind::Cd)) {
      // The fade blocks the script for its whole length, in 99 steps.
      uint32_t step = static_cast<uint32_t>(std::max(m.cdFadeOut / 100, 1));
      for (int k = 99; k >= 1; --k) {
        m.mixer->setVolume(VoiceKind::Cd, k);
        rest(e, step);
      }
    }
    m.mixer->stop(VoiceKind::Cd);
    m.mixer->setVolume(VoiceKind::Cd, 100);
    note(e, "cd", "stop", m.cdName, m.sound->cdLoop);
  }
  m.sound.edit().cdTrack = -1;
}

bool playMidi(Engine& e, std::string_view name, bool loop) {
  startMedia(e);
  MediaState& m = e.media;
  if (!stopMidi(e)) return false;
  m.sound.edit().midiLoop = false;
  if (name.empty()) return true;
  m.sound.edit().midiName = std::string(name);
  if (e.reader.warping) {
    m.sound.edit().midiLoop = loop;
    return true;
  }
  std::string path = locate(e, name, m.midiTemp);
  std::optional<std::string> playable = convert(e, name, path, "mid", "Zorvtmp.mid", m.midiTemp);
  std::optional<std::vector<uint8_t>> bytes = playable ? readSoundFile(*playable) : std::nullopt;
  std::string why;
  std::optional<MidiSong> song = bytes ? loadMidi(*bytes, Mixer::kRate, &why) : std::nullopt;
  // Not played, as always, but the reader hears nothing and should know why.
  if (!song && !why.empty()) std::fprintf(stderr, "zorvel: %s: %s; not played\n", sjisToUtf8(name).c_str(), why.c_str());
  if (!song) {
    m.midiTemp.remove();
    m.sound.edit().midiName.clear();
    return false;
  }
  m.sound.edit().midiLoop = loop;
  m.midiOpen = true;
  // On virtual time a start that waited for the SoundFont would sound different on every run.
  if (m.headless) m.synth->waitUntilReady();
  m.mixer->playMidi(std::make_shared<const MidiSong>(std::move(*song)));
  note(e, "midi", "play", name, loop);
  return true;
}

bool stopMidi(Engine& e) {
  MediaState& m = e.media;
  if (!m.started) return true;
  if (m.midiOpen) {
    m.mixer->stopMidi();
    note(e, "midi", "stop", m.sound->midiName, m.sound->midiLoop);
    m.midiOpen = false;
  }
  m.midiTemp.remove();
  m.sound.edit().midiName.clear();
  return true;
}

bool playWave(Engine& e, std::string_view name, bool loop) {
  startMedia(e);
  MediaState& m = e.media;
  stopWave(e);
  // A sound effect belongs to its moment; only a looping one is still sounding where a warp arrives.
  if (e.reader.warping && loop && !name.empty()) {
    m.sound.edit().waveLoop = true;
    m.sound.edit().waveName = std::string(name);
  }
  if (name.empty() || !e.reader.waveEnabled || e.reader.skipMode || e.reader.warping) return true;
  std::string path = locate(e, name, m.waveTemp);
  std::optional<std::string> playable = convert(e, name, path, "wav", "Zorvtmp.wav", m.waveTemp);
  std::optional<std::vector<uint8_t>> bytes = playable ? readSoundFile(*playable) : std::nullopt;
  std::optional<Pcm> pcm = bytes ? decodeWave(*bytes, nullptr) : std::nullopt;
  if (!pcm) {
    m.waveTemp.remove();
    return false;
  }
  m.sound.edit().waveLoop = loop;
  m.sound.edit().waveName = std::string(name);
  m.mixer->play(VoiceKind::Wave, memorySource(std::make_shared<const Pcm>(std::move(*pcm))), loop);
  note(e, "wave", "play", name, loop);
  return true;
}

void stopWave(Engine& e) {
  MediaState& m = e.media;
  if (!m.started) return;
  m.waveTemp.remove();
  if (!m.sound->waveName.empty() && !e.reader.warping) note(e, "wave", "stop", m.sound->waveName, m.sound->waveLoop);
  m.sound.edit().waveName.clear();
  m.mixer->stop(VoiceKind::Wave);
}

bool waveSounding(Engine& e) { return e.media.started && e.media.mixer->sounding(VoiceKind::Wave); }

void playMp3(Engine& e, std::string_view name, bool loop) {
  startMedia(e);
  MediaState& m = e.media;
  stopMp3(e);
  m.sound.edit().mp3Loop = false;
  if (name.empty()) return;
  m.sound.edit().mp3Name = std::string(name);
  m.sound.edit().mp3Loop = loop;
  if (e.reader.warping) return;
  std::string path = locate(e, name, m.mp3Temp);
  note(e, "mp3", "play", name, loop);
  // The decoder is looked for at the first MP3, not at start: a game that plays none never has a
  // decoder of its own folder loaded, nor a question asked about one.
  if (!m.mp3Library) {
    m.mp3Library = mp3Decoder(e);
    m.decodeMp3 = reinterpret_cast<ZorvDecodeMP3>(m.mp3Library ? dlsym(m.mp3Library, "decodeMP3") : nullptr);
  }
  // Without the decoder nothing plays; the name stays current all the same.
  if (!m.decodeMp3) return;
  m.mp3 = Mp3Stream::start(m.mp3Library, m.decodeMp3, path, loop, m.headless);
  m.mixer->play(VoiceKind::Mp3, m.mp3->voice(), false);
}

void stopMp3(Engine& e) {
  MediaState& m = e.media;
  if (!m.started || m.sound->mp3Name.empty()) return;
  if (e.reader.warping) {
    m.sound.edit().mp3Name.clear();
    return;
  }
  m.mixer->stop(VoiceKind::Mp3);
  if (m.mp3) m.mp3->stop(kMp3StopWaitMs);
  m.mp3.reset();
  m.mp3Temp.remove();
  note(e, "mp3", "stop", m.sound->mp3Name, m.sound->mp3Loop);
  m.sound.edit().mp3Name.clear();
}

void restartLoopingMidi(Engine& e) {
  MediaState& m = e.media;
  if (m.started && m.midiOpen && m.sound->midiLoop && m.mixer->midiEnded()) m.mixer->restartMidi();
}

void stopAllMedia(Engine& e) {
  MediaState& m = e.media;
  // Leaving the program never fades the music.
  if (e.shuttingDown) m.cdFadeOut = 0;
  // The fade length has to be cleared before this call, which would otherwise block for the whole
  // fade.
  stopCd(e);
  stopMidi(e);
  stopWave(e);
  stopMp3(e);
  stopMovie(e);
}

void endLoops(Engine& e) {
  SoundSettings& sound = e.media.sound.edit();
  sound.cdLoop = sound.midiLoop = sound.waveLoop = sound.mp3Loop = false;
}

void turnCdFadeOff(Engine& e) { e.media.cdFadeOff = true; }

void playAfterWarp(Engine& e) {
  MediaState& m = e.media;
  const SoundSettings named = *m.sound;
  // Nothing of it sounds yet: the plays below start each from silence, with no stop before them.
  m.sound.edit() = SoundSettings{};
  if (named.cdTrack != -1) playCd(e, named.cdTrack, named.cdLoop, m.cdName);
  if (!named.midiName.empty()) playMidi(e, named.midiName, named.midiLoop);
  if (!named.waveName.empty()) playWave(e, named.waveName, true);
  if (!named.mp3Name.empty()) playMp3(e, named.mp3Name, named.mp3Loop);
}

}  // namespace zorv::engine
