#include "engine/host/lifecycle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/host/engine.h"
#include "engine/host/error_box.h"
#include "engine/host/host_texts.h"
#include "engine/host/menu.h"
#include "engine/host/window_proc.h"
#include "engine/script/statement_loop.h"

namespace zorv::engine {

namespace {

constexpr const char* kInstanceName = "MutexDesu2";

// The folder for files extracted from archives and other temporary files: one per user under the
// system's temporary folder, readable by that user only, so that nobody else can place or swap files
// in it. Empty when it cannot be made safely; the engine then goes on without it.
std::string makeTempFolder() {
  std::string path = platform::systemTempFolder() + "/Zorv-" + std::to_string(::getuid());
  ::mkdir(path.c_str(), 0700);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
      (st.st_mode & 0077) != 0) {
    std::fprintf(stderr, "zorvel: cannot use the temporary folder %s; going on without it\n", path.c_str());
    return {};
  }
  return path + "/";
}

void removeTempFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directory(folder, ec);
  std::filesystem::remove(folder, ec);  // only when empty: files of others stay
}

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
  HostState& h = e.host;
  if (h.shuttingDown) throw ProgramEnd{0};
  h.shuttingDown = true;
  e.platform.queue().post({platform::MsgKind::Quit, 0, 0});
  shutdownStep(e, h.hooks.writeAtExit);
  e.platform.window().attachMenu(false);
  shutdownStep(e, h.hooks.stopMedia);
  if (e.platform.window().fullScreen()) e.platform.window().setFullScreen(false);
  removeTempFolder(h.tempFolder);
  e.platform.window().show(false);
  throw ProgramEnd{0};
}

// Start values of the host's settings and of the scenario language, at every start-up sequence.
void startDefaults(Engine& e) {
  HostState& h = e.host;
  h.textSpeed = 1;
  h.waveEnabled = true;
  h.defaultFontName = hosttext::kDefaultFont;
  h.modeExt = false;
  resetScriptState(e);
  runHooks(e, h.hooks.startDefaults);
}

}  // namespace

void destroyWindow(Engine& e) { shutdown(e); }

void programStart(Engine& e) {
  std::string why;
  e.host.instanceLock = platform::InstanceLock::acquire(kInstanceName, &why);
  if (!e.host.instanceLock) {
    // A lock file that cannot be made at all does not mean another copy runs.
    if (why.rfind("cannot create", 0) != 0) {
      e.platform.window().messageBox(hosttext::kStartupTitle, hosttext::kSecondCopy, platform::Buttons::Ok, false);
      throw ProgramEnd{0};
    }
    std::fprintf(stderr, "zorvel: %s; going on without the single-instance check\n", why.c_str());
  }
  e.host.tempFolder = makeTempFolder();
  e.platform.queue().setHandler([&e](const platform::Message& m) { windowProc(e, m); });
  e.platform.window().setTitle("");
  e.platform.window().show(false);
  buildMenuBar(e);
  e.host.fullScreen = false;
  runHooks(e, e.host.hooks.readConfig);
  for (;;) startupSequence(e);
}

void startupSequence(Engine& e) {
  HostState& h = e.host;
  ScriptState& s = e.script;
  startDefaults(e);
  s.random.seed(e.platform.clock().now());
  runHooks(e, h.hooks.stopMedia);
  runHooks(e, h.hooks.createSurfaces);
  runHooks(e, h.hooks.readGlobals);
  s.numAliases.clear();
  s.strAliases.clear();
  runHooks(e, h.hooks.clearTables);
  prepareFontMenu(e);

  s.text.clear();
  loadScript(e);
  scanLabels(e);
  runBlock(e, Block::Define);
  runHooks(e, h.hooks.afterDefine);

  e.platform.queue().setTimer(kMusicTimer, kMusicTimerPeriodMs);
  e.platform.window().show(true);
  invalidate(e);
  while (!s.restart) {
    reset(e);
    runBlock(e, Block::Game);
  }
  s.text.clear();
}

}  // namespace zorv::engine
