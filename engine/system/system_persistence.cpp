// When the engine reads and writes its small files, and the commands and services around them. The
// files stand in the game folder (the current folder, or the folder of save_folder.h when that
// cannot be written), found in any letter case as a game copied from
// another system may spell them; a file missing or unreadable gives the defaults (and one that exists
// but cannot be read is not replaced at exit, so its contents survive), and a write that fails at exit
// is not reported (the program is ending), except on stderr.
#include <cstdio>
#include <optional>
#include <string>

#include "common/byte_io.h"
#include "engine/core/engine.h"
#include "engine/core/menu_ids.h"
#include "engine/media/sound_player.h"
#include "engine/system/system_commands.h"
#include "engine/system/system_persistence.h"
#include "engine/system/save_folder.h"
#include "engine/system/system_files.h"

namespace zorv::engine {

namespace {

// The file's bytes; nothing when it is missing, or when it exists but cannot be read (then
// `unreadable` is set and the reason goes to stderr).
std::optional<std::vector<uint8_t>> readSettingsFile(Engine& e, const char* name, bool* unreadable = nullptr) {
  if (unreadable) *unreadable = false;
  std::optional<std::string> path = findOwnFile(e, name);
  if (!path) return std::nullopt;
  std::string why;
  std::optional<std::vector<uint8_t>> bytes = readFile(*path, &why);
  if (!bytes) {
    std::fprintf(stderr, "zorvel: cannot read %s: %s\n", path->c_str(), why.c_str());
    if (unreadable) *unreadable = true;
  }
  return bytes;
}

void keptAsItIs(const char* name) {
  std::fprintf(stderr, "zorvel: %s could not be read at start, so it is not replaced\n", name);
}

void writeSettingsFile(Engine& e, const char* name, std::span<const uint8_t> bytes) {
  std::string why;
  // Without a folder to keep them in, that was said once for all the files.
  if (!writeOwnFile(e, name, bytes, &why) && !e.system.withoutOwnFolder)
    std::fprintf(stderr, "zorvel: cannot write %s: %s\n", name, why.c_str());
}

void addToLog(PictureLog& log, std::string spelled) {
  if (log.names.size() >= kFileLogCapacity || log.index.contains(spelled)) return;
  log.index.insert(spelled);
  log.names.push_back(std::move(spelled));
}

}  // namespace

void notePicture(Engine& e, std::string_view name) {
  if (e.system.fileLog.on) addToLog(e.system.fileLog, fileLogSpelling(name));
}
bool pictureLogged(Engine& e, std::string_view name) { return e.system.fileLog.index.contains(fileLogSpelling(name)); }

void readConfig(Engine& e) {
  std::optional<std::vector<uint8_t>> text = readSettingsFile(e, kConfigFile);
  if (!text) return;
  if (parseConfiguration(*text).cdFadeOff) turnCdFadeOff(e);
}

void startValues(Engine& e) {
  // The define block sets these again; the log's names stay for the whole run.
  e.system.globalOn = false;
  e.system.fileLog.on = false;
}

void readGlobals(Engine& e) {
  std::optional<std::vector<uint8_t>> bytes = readSettingsFile(e, kGlobalsFile, &e.system.globalsUnreadable);
  if (!bytes) return;  // the start-up sequence has already cleared them
  Serializer io = Serializer::loading(*bytes);
  syncGlobals(io, e.script.vars);
}

void readFileLog(Engine& e) {
  if (!e.system.fileLog.on) return;
  std::optional<std::vector<uint8_t>> bytes = readSettingsFile(e, kFileLogFile, &e.system.fileLog.unreadable);
  if (!bytes) return;
  // Merged with the names already held, so that a `definereset` keeps what this run has shown.
  for (std::string& name : parseFileLog(*bytes, kFileLogCapacity)) addToLog(e.system.fileLog, fileLogSpelling(name));
}

// The stored settings are applied as the reader would choose them, through the menu bar's commands,
// so that every check mark follows.
void readEnvironment(Engine& e) {
  std::optional<std::vector<uint8_t>> bytes = readSettingsFile(e, kEnvironmentFile);
  if (!bytes) return;
  Environment env;
  Serializer io = Serializer::loading(*bytes);
  syncEnvironment(io, env);
  ReaderState& h = e.reader;
  auto post = [&e](int32_t id) { e.platform.queue().post({platform::MsgKind::Command, id, 0}); };
  if (env.fullScreen != 0) post(menu::kFullScreen);
  if (env.waveEnabled == 0) post(menu::kWaveOff);
  if (env.pageAtATime != 0) post(menu::kPageAtATime);
  if (env.speed >= 0 && env.speed <= 2) post(menu::kSpeedSlow + env.speed);
  // A file cut short before the name leaves the face as it is.
  if (env.fontName.empty()) return;
  if (env.fontName == e.text.defaultFontName) {
    post(menu::kDefaultFont);
  } else {
    for (size_t n = 0; n < h.fontTable.size(); ++n)
      if (!h.fontTable[n].empty() && h.fontTable[n] == env.fontName) {
        post(static_cast<int32_t>(n));
        break;
      }
  }
  // Also when no installed face has the name: the text is drawn with the face the fonts give for it.
  // (The message window takes its face from the menu font at the next reset.)
  h.menuFontName = env.fontName;
}

void writeFilesAtExit(Engine& e) {
  SystemState& sys = e.system;
  if (sys.globalOn && sys.globalsUnreadable) {
    keptAsItIs(kGlobalsFile);
  } else if (sys.globalOn) {
    Serializer io = Serializer::saving();
    syncGlobals(io, e.script.vars);
    writeSettingsFile(e, kGlobalsFile, io.takeBytes());
  }
  const ReaderState& h = e.reader;
  Environment env{h.fullScreen ? 1 : 0, h.waveEnabled ? 1 : 0, h.textSpeed, h.pageAtATime ? 1 : 0, h.menuFontName};
  Serializer io = Serializer::saving();
  syncEnvironment(io, env);
  writeSettingsFile(e, kEnvironmentFile, io.takeBytes());
  if (sys.fileLog.on && sys.fileLog.unreadable) {
    keptAsItIs(kFileLogFile);
  } else if (sys.fileLog.on) {
    writeSettingsFile(e, kFileLogFile, formatFileLog(sys.fileLog.names));
  }
}

void cmdGlobalon(Engine& e, Operands&) { e.system.globalOn = true; }
void cmdFilelog(Engine& e, Operands&) { e.system.fileLog.on = true; }

}  // namespace zorv::engine
