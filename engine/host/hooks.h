// Where the other subsystems plug into the host's sequences and the statement loop. The host and the
// scenario language run the steps they own themselves; each list here runs, in the order its hooks
// were added, at the step it is named after. Subsystems add their hooks in installSubsystems()
// (engine/host/subsystems.cpp), before the program starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message.h"

namespace zorv::engine {

struct Engine;
struct Surface;

using Hook = void (*)(Engine&);

struct EngineHooks {
  // Program start, once per run: the configuration file.
  std::vector<Hook> readConfig;
  // The installed font faces the font menu lists, in the order they are offered (fixed-pitch faces
  // that can show Japanese); without it the menu offers only the default face.
  std::vector<std::string> (*installedFonts)(Engine&) = nullptr;

  // Start-up sequence, repeated after every `definereset`.
  std::vector<Hook> startDefaults;   // each subsystem's start values
  std::vector<Hook> createSurfaces;  // the screen pictures and the text layers
  std::vector<Hook> readGlobals;     // the global variables from their file
  std::vector<Hook> clearTables;     // tables the define block fills (the effect table)
  std::vector<Hook> afterDefine;     // file log, lookback buttons, stored settings

  // Stop CD, MIDI, WAVE, MP3 and the movie and delete the movie's temporary file: at start-up, at
  // every reset, after an error box and at the shutdown.
  std::vector<Hook> stopMedia;
  // The reset of the game block: each subsystem's reset values (text window, history, cursors,
  // links, right-click menu, pictures) and a black screen.
  std::vector<Hook> reset;
  // Shutdown: global variables, settings and file log written.
  std::vector<Hook> writeAtExit;

  // Window procedure.
  std::vector<Hook> timer;                                  // window timer 1, every 100 ms
  std::vector<void (*)(Engine&, const platform::Message&)> mediaNotify;
  Hook paint = nullptr;                                     // copy the front picture to the window

  // One step of the pictures' animations, run by every wait between messages.
  Hook animateTick = nullptr;
  // True while the text window's cursor stands at the top of an empty page (nothing drawn yet).
  // Without a message drawer nothing is ever drawn, so the page is always at its top.
  bool (*atPageTop)(Engine&) = nullptr;
  // The rest of the saved state, refreshed with the scenario's own part at the top of a page.
  Hook takeSnapshot = nullptr;

  // Files and pictures a script names (names in Shift-JIS, as the script wrote them).
  // Extracts a file missing on disk from the game's archives into the temporary folder; on success
  // `name` becomes the extracted copy's path (the caller deletes it). Without archives, never.
  bool (*extractFromArchive)(Engine&, std::string& name) = nullptr;
  // Adds a picture's name to the file log, when the log is on and the name not yet in it; without a
  // file log, nothing.
  void (*noteInFileLog)(Engine&, std::string_view name) = nullptr;
  // Whether the file log holds this picture name (the `fchk` condition); without a file log, never.
  bool (*fileLogHas)(Engine&, std::string_view name) = nullptr;
  // The first registered image plug-in (in registration order) that reads this lower-case extension;
  // without image plug-ins, none.
  std::optional<int> (*imagePluginFor)(Engine&, std::string_view extension) = nullptr;
  // Reads the picture at `path` through that image plug-in; false when the plug-in or its export is
  // missing. A plug-in that fails leaves the Surface empty.
  bool (*loadWithPlugin)(Engine&, Surface& s, const std::string& path, int plugin) = nullptr;
};

void runHooks(Engine& engine, const std::vector<Hook>& hooks);

// Adds every subsystem's hooks to engine.host.hooks; called once when the engine is made.
void installSubsystems(Engine& engine);

}  // namespace zorv::engine
