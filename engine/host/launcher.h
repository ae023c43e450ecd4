// The library screen: what `zorvel` shows when it is started with no game folder in a folder that
// holds no game. It lists the games played before, opens a folder through a browser of its own, and
// takes games out of the list, all drawn into the program's one window.
#pragma once

#include <optional>
#include <string>

namespace zorv::platform {
class Platform;
}

namespace zorv::engine {

// Whether `folder` holds a scenario the engine can start.
bool folderHoldsGame(const std::string& folder);

// Shows the library until the reader chooses a game (its folder) or leaves (nothing: the program
// ends with code *exitCode).
std::optional<std::string> runLibrary(platform::Platform& platform, int* exitCode);

}  // namespace zorv::engine
