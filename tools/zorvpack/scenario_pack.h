// Making and reading the scrambled scenario archives the engine loads when a game has no "0.txt".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/scenario_keys.h"

namespace zorv::tools {

// The numbered files 0.txt to 99.txt of `folder`, in number order, read as the engine reads them
// (CR LF to LF, a 0x1A byte ends a file) and joined with one LF after each but the last: loaded from
// the archive (which adds that last LF), the engine sees exactly the text the files would give it.
// Nothing plus a reason when there is no numbered file or the text is too long for the engine.
std::optional<std::string> joinScenarioFiles(const std::string& folder, std::string* why);

// The archive bytes of a scenario text, and the text of archive bytes (the same operation).
std::vector<uint8_t> scrambleScenario(std::string_view text, engine::ArchiveKey key);

// The key an archive's file name stands for: "zorvmain.dat" the one-byte key, any other the five-byte.
engine::ArchiveKey keyForArchive(const std::string& path);

}  // namespace zorv::tools
