// The reader's consent to a library that a game folder brings. Such a library is native code that
// runs with the reader's rights, so it is loaded only after a Yes/No box that names it (No unless
// the reader says Yes); the answer is kept per game folder and library in the configuration folder,
// never in the game folder. A headless run never asks unless it was started with
// --allow-game-plugins (its tape answers then); a name pointing out of the game folder is refused
// with a notice.
#pragma once

#include <string>
#include <string_view>

namespace zorv::engine {

struct Engine;

// The consent as the engine asks it: `name` as the script wrote it, `path` the game folder's file,
// or empty when the name itself is refused.
bool askToLoadGameLibrary(Engine& e, std::string_view name, const std::string& path);

// The file the answers are kept in (empty when the user has no configuration folder), and the
// section and key of one library of the current game folder.
std::string consentFile();
std::string consentSection();
std::string consentKey(const std::string& path);

}  // namespace zorv::engine
