// Plug-in libraries: the cache every library is loaded through, the three registration tables the
// scripts fill, and the two services built on them: reading pictures with image plug-ins, and finding
// files inside the game's archives.
//
// Games name Windows libraries ("ifpng.spi", "axzip.spi", "nbz.dll"), which cannot load here. A name
// that does not load as given (a file of the game folder) is tried as a ".so" of the same stem in the
// game folder, then in the engine's plug-in folder; a Windows name that still does not resolve is
// served by the shipped plug-in of its table when that plug-in reads the file: images in PNG and
// JPEG, archives of any kind libarchive opens, sounds of any kind libsndfile opens.
//
// A shared object of the game folder is native code that would run with the reader's rights: it is
// loaded only when MediaState::mayLoadGameLibrary allows it (engine/media/plugin_consent.h). A name
// that points out of the game folder (absolute, or with "..") is never looked up; the shipped
// plug-in still stands in for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/media/media_state.h"

namespace zorv::engine {

struct Engine;
struct Surface;

// Where the shipped plug-ins are: ZORV_PLUGIN_DIR, else the program's own plug-in folder (beside the
// installed program, or the build tree's).
std::string pluginFolder();

// The cached library of this name (as the script wrote it), loading it on first use; null when it
// does not load (kept so: it is not tried again) or when all slots are taken.
void* getLibrary(Engine& e, std::string_view name);

// The MP3 decoder: the game's "mp3dec.dll" when one loads (with consent), else the shipped one.
void* mp3Decoder(Engine& e);

// Whether a library name points out of the game folder (absolute, a drive letter, a ".." component):
// such a name is never looked up.
bool leavesGameFolder(std::string_view name);
// The file of the game folder a library name would load, without loading it: the shared object found
// for the name or its ".so"; nothing when only the shipped plug-ins would serve it.
std::optional<std::string> gameLibraryFile(std::string_view name);

// The library an entry of `table` names, with the shipped plug-in standing in for a Windows library
// that does not resolve (for images only when the extension is one it reads).
void* libraryFor(Engine& e, PluginTable table, std::string_view name, std::string_view extension);

// The first entry of `table`, in registration order, whose extension part is `extension` exactly.
std::optional<int> findPlugin(const Engine& e, PluginTable table, std::string_view extension);
// The library part of an image or sound entry.
std::string_view entryLibrary(std::string_view entry);

// What `spi`, `arc` and `soundpressplgin` do, in the engine and for a reader of the scenario: the
// entry added to the table, lower-cased; a table already holding kPluginEntries refuses it (the
// error box). No library is loaded here.
void addPluginEntry(Engine& e, PluginTable table, std::string_view text);

// Extracts `name` (Shift-JIS, "/" or "\" between folders) from the first registered archive that has
// it into the temporary folder; on success `name` is the copy's path (the caller deletes it).
bool extractFromArchive(Engine& e, std::string& name);
// Whether a registered archive holds `name`, without extracting it.
bool archivesHold(Engine& e, std::string_view name);

// Reads the picture at `path` with image entry `index`; false when the library or its export is
// missing. A plug-in that fails, or hands back blocks that do not hold what they claim, leaves the
// Surface empty.
bool loadWithPlugin(Engine& e, Surface& s, const std::string& path, int index);

}  // namespace zorv::engine
