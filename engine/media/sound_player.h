// The sound operations of the scenario language: CD music, MIDI, WAVE and the MP3 stream, each
// independent of the others (starting one stops none of the rest). Every start and stop is a
// transcript line "sound KIND ACTION NAME LOOP" (docs/testing.md).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::engine {

struct Engine;
struct MediaState;
struct TempCopy;

// The path a file named by the script plays from: its file in the game folder, else its copy from
// an archive (which becomes `temp`); nothing when neither has it.
std::optional<std::string> findMediaFile(Engine& e, std::string_view name, TempCopy& temp);
// The load error for a file neither on disk nor in an archive.
[[noreturn]] void cannotOpenMedia(Engine& e, std::string_view name);

// Once per program run, at its start (and on first use): the sound output, the SoundFont's load on
// its own thread, the MP3 decoder library.
void startMedia(Engine& e);

// The reader's volumes (ReaderState::volume) given to the mixer; startMedia applies them too.
void applyVolumes(Engine& e);

// `name` is what the script wrote ("*3"), for the transcript.
void playCd(Engine& e, int32_t track, bool loop, std::string_view name);
void stopCd(Engine& e);
bool playMidi(Engine& e, std::string_view name, bool loop);
bool stopMidi(Engine& e);
bool playWave(Engine& e, std::string_view name, bool loop);
void stopWave(Engine& e);
void playMp3(Engine& e, std::string_view name, bool loop);
void stopMp3(Engine& e);

// Whether the current WAVE still sounds: the auto mode waits for a voice to end with it.
bool waveSounding(Engine& e);

// Window timer 1: a looping MIDI song that has ended starts again.
void restartLoopingMidi(Engine& e);
// Every sound stopped: at start-up, reset, error boxes and the shutdown (which never fades the CD).
// Ends every live object of the subsystem in order and closes the plug-in libraries last; the
// MediaState's teardown.
void tearDownMedia(MediaState& m);
void stopAllMedia(Engine& e);
// The reset the reader confirmed: nothing loops any more, so nothing starts again after the stop.
void endLoops(Engine& e);
// "cdfadeoff" in the configuration: a CD track stops at once where it would fade out.
void turnCdFadeOff(Engine& e);

// Where a warp arrives: starts the music its way named (played there only by name) and a looping
// sound effect.
void playAfterWarp(Engine& e);

}  // namespace zorv::engine
