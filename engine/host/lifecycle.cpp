#include "engine/host/lifecycle.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/core/message_pump.h"
#include "engine/host/host_texts.h"
#include "engine/host/menu.h"
#include "engine/host/voicing.h"
#include "engine/host/window_proc.h"
#include "engine/script/label_table.h"
#include "engine/script/script_text.h"
#include "engine/script/statement_loop.h"
#include "platform/temp_folder.h"

namespace zorv::engine {

namespace {

constexpr const char* kInstanceName = "MutexDesu2";

// Runs a shutdown step; a report from inside it does not stop the shutdown.
void shutdownStep(Engine& e, const std::vector<Hook>& hooks) {
  for (Hook hook : hooks) {
    try {
      hook(e);
    } catch (const ProgramEnd&) {
    }
  }
}

[[noreturn]] void shutdown(Engine& e) {
  if (e.shuttingDown) throw ProgramEnd{0};
  e.shuttingDown = true;
  e.platform.queue().post({platform::MsgKind::Quit, 0, 0});
  // A folder without a scenario is not a game's: nothing of ours goes into it.
  if (!e.script.scenarioMissing) shutdownStep(e, e.hooks.writeAtExit);
  e.platform.window().attachMenu(false);
  shutdownStep(e, e.hooks.stopMedia);
  if (e.platform.window().fullScreen()) e.platform.window().setFullScreen(false);
  platform::removeTempFolder(e.tempFolder);
  e.platform.window().show(false);
  throw ProgramEnd{0};
}

// Start values of the reader's settings and of the scenario language, at every start-up sequence.
void startDefaults(Engine& e) {
  e.reader.textSpeed = 1;
  e.reader.waveEnabled = true;
  resetScriptState(e);
  runHooks(e, e.hooks.startDefaults);
}

// A lock that could not be had: another copy holds it, unless the lock cannot be made at all (a
// reason starting "cannot"), which does not mean another copy runs.
void secondCopy(Engine& e, const std::string& why, const char* check, bool askForward) {
  if (why.rfind("cannot", 0) == 0) {
    std::fprintf(stderr, "zorvel: %s; going on without %s\n", why.c_str(), check);
    return;
  }
  if (askForward) platform::InstanceLock::askHolderForward(kInstanceName);
  e.platform.window().messageBox(hosttext::kStartupTitle, hosttext::kSecondCopy, platform::Buttons::Ok, false);
  throw ProgramEnd{0};
}

}  // namespace

void destroyWindow(Engine& e) { shutdown(e); }

void programStart(Engine& e) {
  std::string why;
  // A window is one copy per reader, as the games have always been (the second asks the first to
  // come forward); every run, headless ones too, holds its game folder, so that two runs never share
  // one game's saves while runs of different games go on side by side.
  if (!e.platform.headless()) {
    e.host.instanceLock = platform::InstanceLock::acquire(kInstanceName, &why);
    if (!e.host.instanceLock) secondCopy(e, why, "the single-instance check", true);
  }
  e.host.folderLock = platform::InstanceLock::acquireFolder(".", &why);
  if (!e.host.folderLock) secondCopy(e, why, "the game folder's lock", false);
  e.host.runFolder = platform::RunFolder::make("Zorv-", &why);
  e.tempFolder = e.host.runFolder ? e.host.runFolder->path() : std::string();
  if (e.tempFolder.empty()) std::fprintf(stderr, "zorvel: %s; going on without it\n", why.c_str());
  e.platform.queue().setHandler([&e](const platform::Message& m) { windowProc(e, m); });
  e.platform.window().setTitle("");
  e.platform.window().show(false);
  buildMenuBar(e);
  e.reader.fullScreen = false;
  runHooks(e, e.hooks.readConfig);
  showVolumeChecks(e);
  for (;;) startupSequence(e);
}

void startupSequence(Engine& e) {
  ScriptState& s = e.script;
  startDefaults(e);
  s.random.seed(e.platform.clock().now());
  runHooks(e, e.hooks.stopMedia);
  runHooks(e, e.hooks.createSurfaces);
  runHooks(e, e.hooks.readGlobals);
  s.numAliases.clear();
  s.strAliases.clear();
  runHooks(e, e.hooks.clearTables);
  prepareFontMenu(e);

  s.text.clear();
  loadScript(e);
  scanLabels(e);
  runScenario(e);
  s.text.clear();
}

void runScenario(Engine& e) {
  ScriptState& s = e.script;
  runBlock(e, Block::Define);
  runHooks(e, e.hooks.afterDefine);

  e.platform.queue().setTimer(kMusicTimer, kMusicTimerPeriodMs);
  e.platform.window().show(true);
  invalidate(e);
  // The reset comes before the first game block as well as the later ones. If restart is already
  // set here, no game block runs.
  while (!s.restart) {
    reset(e);
    runBlock(e, Block::Game);
  }
}

void endDefineBlock(Engine& e) {
  // The text window takes the face from the menu font at the reset that follows.
  e.reader.menuFontName = e.text.defaultFontName;
  if (!e.text.modeExt) e.platform.window().menuBar().remove(menu::kAutoMode);
  restoreVoicing(e);
}

void clearReadingModes(Engine& e) {
  stopSkipping(e.reader);
  e.reader.autoMode = e.reader.autoclick = false;
  e.reader.loadAsked = ReaderLoad::None;
  e.reader.backAsked = 0;
  e.reader.unsaid.clear();
  e.reader.atWait.clear();
}

}  // namespace zorv::engine
