// The graphics scenario games as their runs see them: the scenario's text from git beside the
// patterned pictures it shows, which are made here, not kept.
#pragma once

#include <filesystem>
#include <string>

namespace zorv::testing {

// The games under tests/graphics/scenarios.
inline constexpr const char* kGraphicsScenarios[] = {"effects", "layers"};

// Fills `game` (made when missing) with the scenario NAME and its pictures; false when a file could
// not be written.
bool makeGraphicsScenarioGame(const std::string& name, const std::filesystem::path& game);

}  // namespace zorv::testing
