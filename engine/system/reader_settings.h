// The reader's settings that no game knows of, kept per game in its data folder (never in the game
// folder): for now the volumes of music, sound effects and movies, in the text file "volume.ini",
// one line `GROUP=PERCENT` each (music, effects, movies; 0, 25, 50, 75 or 100).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/reader_state.h"

namespace zorv::engine {

struct Engine;

inline constexpr const char* kVolumeFile = "volume.ini";

using Volumes = std::array<int, kVolumeGroups>;

// Whatever the bytes hold: each line that sets a group to one of the five steps sets it (the last such
// line wins); other lines are left out and `badLine` is the first of them (1-based, 0 when none).
struct ParsedVolumes {
  Volumes volumes{100, 100, 100};
  int badLine = 0;
};
ParsedVolumes parseVolumes(std::span<const uint8_t> text);
std::vector<uint8_t> formatVolumes(const Volumes& volumes);

// Once per program run, after the mixer is made: the kept volumes become the reader's and the mixer's.
void readVolumes(Engine& e);
// Keeps the reader's volumes (a write that fails is said on stderr: the sound still follows the menu).
void writeVolumes(Engine& e);

}  // namespace zorv::engine
