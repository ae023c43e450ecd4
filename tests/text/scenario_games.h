// The message window's scenario games as their runs see them: the scenario from git (kept as UTF-8,
// written out in Shift-JIS) beside the pictures and the page sound it uses, which are made here.
#pragma once

#include <filesystem>
#include <string>

namespace zorv::testing {

// The games under tests/text/scenarios.
inline constexpr const char* kTextScenarios[] = {"lookback", "sharp", "window"};

// Fills `game` (made when missing) with the scenario NAME, its pictures and its sound; false when a
// file could not be written.
bool makeTextScenarioGame(const std::string& name, const std::filesystem::path& game);

}  // namespace zorv::testing
