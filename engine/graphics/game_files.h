// Finding the files a script names. Names are Shift-JIS with "\" or "/" between folders, and the
// games were made for file systems that ignore letter case; on this one the same file is found by
// its name converted to UTF-8 (or by its raw bytes), with either separator, in any ASCII case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorv::engine {

// The path of the file `sjisName` names, relative to the current folder (the game folder) unless
// the name is absolute; nothing when no such regular file exists.
std::optional<std::string> findGameFile(std::string_view sjisName);

// The path a new file of this name is written to: UTF-8, with "/" between folders.
std::string gamePathFor(std::string_view sjisName);

}  // namespace zorv::engine
