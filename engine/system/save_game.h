// A saved game: the state of the engine as it stood when the current page began, the data of a slot
// file ("save%d.dat"). The statement loop copies the live state into the page-top copy before every
// statement while the page is still empty; a save writes that copy, a load reads a file into a fresh
// one and rebuilds the engine from it.
//
// The file has no header, version or checksum: numbers are 32-bit little-endian, strings Shift-JIS
// ended by one NUL, in the order of syncSavedGame. Players keep these files between versions of the
// engine, so that order and those bytes never change. A file that is not wholly such a record (cut
// short, longer, or with values the engine never writes) is refused as damaged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
  bool operator==(const SavedCursor&) const = default;
};

struct SavedPicture {
  std::string name;  // empty: the slot is empty
  int32_t x = 0, y = 0;
  int32_t visible = 0;  // sprites only
  bool operator==(const SavedPicture&) const = default;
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
  bool operator==(const SavedGame&) const = default;
};

// The revisions of the live parts as a copy last took them (kNeverCopied: not yet), so that the copy
// refreshed before every statement at the top of a page takes only the parts that moved.
inline constexpr size_t kSavedPartCount = 8;
struct SavedGameMarks {
  // Each part's revision: the message window, the cursors, the history, the screen settings, the
  // standing pictures, the sprites, the sound and the right-click mode.
  using Parts = std::array<uint64_t, kSavedPartCount>;
  Parts parts = filled<kSavedPartCount>();
  uint64_t historyRewrites = kNeverCopied;
  // The slots' own revisions of the tables.
  std::array<uint64_t, 2> cursors = filled<2>();
  std::array<uint64_t, kStandCount> stands = filled<kStandCount>();
  std::array<uint64_t, kSpriteCount> sprites = filled<kSpriteCount>();

  template <size_t N>
  static constexpr std::array<uint64_t, N> filled() {
    std::array<uint64_t, N> a{};
    a.fill(kNeverCopied);
    return a;
  }
};

// The one description of the file, for both directions: saving appends every field, loading reads
// them back (see FileFields for a file cut short) and cuts names to kSavedNameBytes. The scenario's
// part (local variables, position, subroutine stack) sits in the middle of the file. Loading: the
// reason when the data is not one whole record (it ends before the last field, or holds a stack
// deeper than its store); nothing when it is, and always when saving.
std::optional<std::string> syncSavedGame(Serializer& io, SavedGame& game, ScriptSnapshot& script);

// Nothing when the loaded fields are ones the engine can have written: the window's geometry, the
// cursors' offsets and the window effect's duration inside the ranges the script is given, the
// window's corners in order. Else the reason.
std::optional<std::string> savedGameFault(const SavedGame& game);

// Copies the live state of every subsystem (except the scenario's, which keeps its own copy) into
// `game`.
void captureSavedGame(const Engine& e, SavedGame& game);

// The same, for a `game` that was a copy taken with `marks`: only the parts whose revision moved
// since are copied, and `marks` follows.
void refreshSavedGame(const Engine& e, SavedGame& game, SavedGameMarks& marks);

// The debug and sanitizer builds compare every page-top refresh with a full capture.
#ifdef NDEBUG
inline constexpr bool kCheckSnapshots = false;
#else
inline constexpr bool kCheckSnapshots = true;
#endif

// The first part of the saved state (the scenario's included, in script.snapshot) where the page-top
// copies differ from the live state, as its name; empty when they agree. The debug builds ask it
// after every refresh: a difference means a writer changed a part without counting a revision.
// `full` is the caller's work area for a full capture, kept so that the check allocates nothing.
std::string_view staleSnapshotPart(const Engine& e, const SavedGame& game, SavedGame& full);

}  // namespace zorv::engine
