// A saved game: the state of the engine as it stood when the current page began, the data of a slot
// file ("save%d.dat"). The statement loop copies the live state into the page-top copy before every
// statement while the page is still empty; a save writes that copy, a load reads a file into a fresh
// one and rebuilds the engine from it.
//
// The file has no header, version or checksum: numbers are 32-bit little-endian, strings Shift-JIS
// ended by one NUL, in the order of syncSavedGame. Players keep these files between versions of the
// engine, so that order and those bytes never change. A file cut short loads what it has: numbers 0,
// strings empty for the rest.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/graphics/graphics_state.h"

namespace zorv {
class Serializer;
}

namespace zorv::engine {

struct Engine;
struct ScriptSnapshot;

// The names a saved game holds (image tags, sound files) are kept in stores of this many bytes; a
// longer name in a file is cut at the last whole character that fits.
inline constexpr size_t kSavedNameBytes = 255;

struct SavedCursor {
  std::string tag;  // empty: the default cursor picture
  int32_t relative = 0, offsetX = 0, offsetY = 0;
};

struct SavedPicture {
  std::string name;  // empty: the slot is empty
  int32_t x = 0, y = 0;
  int32_t visible = 0;  // sprites only
};

// Every member starts at 0 or empty, which is what a field missing from a short file becomes.
struct SavedGame {
  int32_t bold = 0, shadow = 0;
  std::string lookback;
  int32_t lookbackPages = 0;
  int32_t rightClickEnabled = 0;
  int32_t textRed = 0, textGreen = 0, textBlue = 0;
  std::array<SavedCursor, 2> cursors;
  int32_t windowEffect = 0, windowEffectDuration = 0;
  std::string windowEffectMask;
  int32_t originX = 0, originY = 0, columns = 0, lines = 0;
  int32_t fontW = 0, fontH = 0, pitchX = 0, pitchY = 0;
  int32_t windowColour = 0, speed = 0;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string windowImageName;
  std::string bgName;
  std::array<SavedPicture, kStandCount> stands;
  std::array<SavedPicture, kSpriteCount> sprites;
  int32_t monochrome = 0, tintRed = 0, tintGreen = 0, tintBlue = 0;
  int32_t negaMode = 0;
  std::string midiName, waveName;
  int32_t cdTrack = 0, midiLoop = 0, waveLoop = 0, cdLoop = 0, mp3Loop = 0;
  std::string mp3Name;  // only while it loops: a song played once is not restarted by a load
  int32_t eraseOnEffect = 0, textMode = 0;
};

// The one description of the file, for both directions: saving appends every field, loading reads
// them back (see FileFields for a file cut short) and cuts names to kSavedNameBytes. The scenario's
// part (local variables, position, subroutine stack) sits in the middle of the file.
void syncSavedGame(Serializer& io, SavedGame& game, ScriptSnapshot& script);

// Copies the live state of every subsystem (except the scenario's, which keeps its own copy) into
// `game`.
void captureSavedGame(const Engine& e, SavedGame& game);

}  // namespace zorv::engine
