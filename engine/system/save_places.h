// The places of a saved game kept so that it survives an edited scenario. A slot file holds byte
// offsets into the scenario, which an edit above them moves; beside every save the engine writes a
// small file of its own, in the game's data folder (never the game folder: the slot file's format
// and folder stay as players and other machines know them), naming each place by its label, line
// text and distance (scenario_anchor.h), with a hash of the scenario and one of the slot file. A
// load whose scenario changed since finds the places again; a slot file without a matching file of
// ours (copied from elsewhere, or written over since) loads as it always did.
//
// The file: the 4 bytes "ZVPL", then 32-bit little-endian numbers and NUL-ended strings: the version
// (1), the scenario's hash and the slot file's (each as its low then its high half), the number of
// places (the position, then the return points from the bottom of the stack), and for each place
// its label, 1 when it lies under the label (0 above every label), its line, its distance and its
// column.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/script/scenario_anchor.h"

namespace zorv {
class Serializer;
}

namespace zorv::engine {

struct Engine;

struct SavePlaces {
  uint64_t scenarioHash = 0;
  uint64_t saveHash = 0;  // of the slot file's bytes: the places belong to that file only
  std::vector<ScenarioAnchor> places;
  bool operator==(const SavePlaces&) const = default;
};

// More places than a stack can hold never came from the engine.
inline constexpr int32_t kMaxSavePlaces = 1 + 1000;

// The one description of the file, for both directions. Loading: the reason when the bytes are not
// one whole such file; nothing when they are, and always when saving.
std::optional<std::string> syncSavePlaces(Serializer& io, SavePlaces& places);

std::vector<uint8_t> savePlacesBytes(SavePlaces places);
// Nothing plus the reason when the bytes are not a whole file of places.
std::optional<SavePlaces> readSavePlaces(std::span<const uint8_t> bytes, std::string* why);

// FNV-1a over the bytes, 64 bits.
uint64_t bytesHash(std::span<const uint8_t> bytes);

// The name of the file of places beside slot file `saveFile` ("save3.dat" -> "save3.places").
std::string placesFileName(const std::string& saveFile);

// Writes the places of the page-top snapshot beside the slot file just written with `saveBytes`.
// A failure only means the save will not survive an edit: it is said on stderr and the save stands.
void writeSavePlaces(Engine& e, const std::string& saveFile, std::span<const uint8_t> saveBytes);

// Why a saved game cannot be loaded in the scenario as it is now.
struct PlacesLost {
  std::string message;  // for the reader's box (Shift-JIS)
  std::string why;      // for the transcript (UTF-8)
};

// Moves the positions of `script` (read from the slot file `saveFile`, bytes `saveBytes`) to where
// they stand in the scenario now, when a file of places belongs to that save and the scenario
// changed since it was written. What was lost when a place is no longer there (its label or its
// line gone); nothing otherwise, `script` then holding the places found.
std::optional<PlacesLost> placeSavedGame(Engine& e, const std::string& saveFile, std::span<const uint8_t> saveBytes,
                                         ScriptSnapshot& script);

}  // namespace zorv::engine
