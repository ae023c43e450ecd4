// Where the engine keeps its own files (the saved games, the global variables, the settings and the
// file log): in the game folder, which players expect (they copy saves between machines and keep
// their old ones). A game installed where it cannot be written keeps them instead in
// $XDG_DATA_HOME/zorvel/<folder name>-<hash>/ (~/.local/share when XDG_DATA_HOME is unset or not an
// absolute path), the hash being 8 hexadecimal digits of the game folder's absolute path, so two
// games of the same folder name never share files. While the game folder cannot be written the files
// are read from there first; the first write that goes there says so once on stderr. A user with no
// home folder has no such folder: the files are then not kept, and the first write says so once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorv::engine {

struct Engine;

// The folder used when the game folder cannot be written (not made yet); nothing when the user has no
// home folder.
std::optional<std::string> fallbackFolder();
// The same folder for the game in `gameFolder` (an absolute path, as the current folder gives it),
// for a program that looks at a game it is not running.
std::optional<std::string> fallbackFolderOf(const std::string& gameFolder);

// The reader's own files, which no game knows of (the quick and automatic slots, the volumes), live
// in the game's data folder (fallbackFolder) whether or not the game folder can be written, so that
// nothing of ours is ever added beside a game (the read lines too). dataFile gives the path of `name` there when it
// exists; writeDataFile writes it whole, as writeOwnFile does, making the folder first.
std::optional<std::string> dataFile(std::string_view name);
bool writeDataFile(std::string_view name, std::span<const uint8_t> bytes, std::string* why);

// The path to read the file `name` (Shift-JIS, any letter case) from; nothing when no copy exists.
std::optional<std::string> findOwnFile(Engine& e, std::string_view name);

// Writes the file whole (a temporary file renamed over the old one, so a failed write leaves the
// old file as it was), first removing the temporaries of this file that a killed write left behind,
// so that they do not pile up beside the game. false with the reason in `why` when it could not be
// written.
bool writeOwnFile(Engine& e, std::string_view name, std::span<const uint8_t> bytes, std::string* why);

}  // namespace zorv::engine
