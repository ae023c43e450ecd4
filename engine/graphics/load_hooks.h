// Where loading pictures meets subsystems that later work adds: the file log, archives and image
// plug-ins. The loader calls each at its place; until its subsystem exists each does nothing (no log,
// no archive holds the file, no plug-in is registered).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorv::engine {

struct Engine;
struct Surface;

// Adds a picture's name to the file log, when the log is on and the name not yet in it.
void noteInFileLog(Engine& engine, std::string_view name);
// A file that is not in the game folder, extracted from the registered archives into the engine's
// temporary folder: its path, or nothing when no archive holds it.
std::optional<std::string> extractFromArchive(Engine& engine, std::string_view name);
// Deletes a copy that extractFromArchive made.
void removeExtractedCopy(Engine& engine, const std::string& path);
// The first registered image plug-in (in registration order) that reads this lower-case extension.
std::optional<int> imagePluginFor(Engine& engine, std::string_view extension);
// Reads a picture through an image plug-in; false when the plug-in or its export is missing. A
// plug-in that fails leaves the Surface empty.
bool loadWithPlugin(Engine& engine, Surface& s, const std::string& path, int plugin);

}  // namespace zorv::engine
