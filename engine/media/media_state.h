#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/revised.h"
#include "zorvel/plugin.h"

namespace zorv::engine {

struct Engine;
class Mixer;
class MidiSynth;
class Mp3Stream;
class MovieFile;

// A file this subsystem made or extracted for one sound; deleted when that sound stops.
struct TempCopy {
  std::string path;  // empty when none is in use
  void remove();
};

enum class PluginTable : uint8_t { Image, Archive, Sound };
inline constexpr int kPluginTables = 3;
inline constexpr int kPluginSlots = 256;
inline constexpr size_t kPluginEntries = 50;

// Every library loaded by name: filled in order, never emptied while the program runs (a name that
// did not load keeps its slot with no handle, so it is not tried again); all are closed by the
// subsystem's teardown, after everything that uses them.
struct PluginCache {
  struct Slot {
    std::string name;
    void* handle = nullptr;
  };
  std::array<Slot, kPluginSlots> slots;
  int used = 0;
};

// What plays, as a saved game records it: written together as one part of the saved game.
struct SoundSettings {
  int32_t cdTrack = -1;
  bool cdLoop = false;
  bool midiLoop = false;
  std::string midiName;
  bool waveLoop = false;
  std::string waveName;
  std::string mp3Name;
  bool mp3Loop = false;
};

// The state this subsystem owns inside the one Engine object.
// The engine's core holds it without the subsystem's code: the live objects are shared pointers
// (whose deleters come with them), and the ordered teardown is the subsystem's own, installed with it.
struct MediaState {
  MediaState() = default;
  ~MediaState() {
    if (teardown) teardown(*this);
  }
  MediaState(const MediaState&) = delete;
  MediaState& operator=(const MediaState&) = delete;

  // Ends the stream, the mixer and the synthesiser, deletes the temporary copies, then closes the
  // libraries they used; set when the subsystem is installed.
  void (*teardown)(MediaState&) = nullptr;

  bool started = false;  // the device and the SoundFont load, once per program run
  bool headless = false;

  // Declared before the mixer, which uses it and so must go first.
  std::shared_ptr<MidiSynth> synth;
  std::shared_ptr<Mixer> mixer;

  Revised<SoundSettings> sound;

  // CD music: tracks are the files cd/trackNN.* of the game folder, found on the first play.
  std::string cdName;  // as the script wrote it ("*03"), for the transcript
  bool cdScanned = false;
  bool cdUnavailable = false;
  int32_t cdTracks = 0;
  std::vector<std::string> cdFiles;  // by track number; empty where the disc has no file
  int32_t cdFadeOut = 0;             // ms; 0: no fade
  bool cdFadeOff = false;            // "cdfadeoff" in config.txt: never fade

  bool midiOpen = false;
  TempCopy midiTemp;

  TempCopy waveTemp;

  TempCopy mp3Temp;
  std::shared_ptr<Mp3Stream> mp3;
  void* mp3Library = nullptr;  // looked for at the first MP3
  ZorvDecodeMP3 decodeMp3 = nullptr;

  // The movie `avi` shows; while it plays the window's paint handler leaves the picture to it.
  bool moviePlaying = false;
  TempCopy movieTemp;
  std::shared_ptr<MovieFile> movie;

  // Closed last by the teardown: the stream and the mixer use its libraries.
  PluginCache plugins;
  // Whether a library the game folder brings may be loaded: native code that runs with the reader's
  // rights. `name` is the script's, `path` the file found (empty when the name is refused for pointing
  // out of the game folder). Unset, as in a tool that reads a game, never; the subsystem installs
  // the reader's consent.
  bool (*mayLoadGameLibrary)(Engine&, std::string_view name, const std::string& path) = nullptr;
  bool allowGamePlugins = false;  // --allow-game-plugins: a headless run may ask the tape
  // Registration tables, entries in lower case: image "library|extension", archive "file|library",
  // sound "library|extension".
  std::array<std::vector<std::string>, kPluginTables> tables;
};

}  // namespace zorv::engine
