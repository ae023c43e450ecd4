// Finding the files a game names. Names are Shift-JIS with "\" or "/" between folders, and the
// games were made for file systems that ignore letter case; on this one the same file is found by
// its name converted to UTF-8 (or by its raw bytes), with either separator, in any ASCII case.
// Both programs find every file a game names here: pictures, cursors, scenario and program files.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorv::platform {

// The path of the regular file `sjisName` names, relative to `folder` (a path of this system, taken
// as it is; empty: the current folder, the game folder) unless the name is absolute; nothing when no
// such file exists.
std::optional<std::string> findGameFile(std::string_view sjisName, const std::string& folder = {});

// The path a new file of this name is written to: UTF-8, with "/" between folders.
std::string gamePathFor(std::string_view sjisName);

// Reads the start of the file `sjisName` names into `into`: the number of bytes read (at most
// into.size()), or -1 when there is no such file or it cannot be read.
long readGameFile(std::string_view sjisName, std::span<uint8_t> into);

}  // namespace zorv::platform
