// How choices, menus, saves and the system's files join the engine's lists and services.
#include "engine/system/system_hooks.h"

#include "engine/core/engine.h"
#include "engine/core/hooks.h"
#include "engine/system/choice_commands.h"
#include "engine/system/page_starts.h"
#include "engine/system/read_lines_file.h"
#include "engine/system/reader_settings.h"
#include "engine/system/scenario_reload.h"
#include "engine/system/save_slots.h"
#include "engine/system/system_menu.h"
#include "engine/system/system_persistence.h"

namespace zorv::engine {

void installSystem(Engine& e) {
  EngineHooks& h = e.hooks;
  h.readConfig.push_back(readConfig);
  h.readConfig.push_back(readVolumes);
  h.startDefaults.push_back(startChoices);
  h.startDefaults.push_back(startValues);
  // The define block sets the slot count and texts again after every `definereset`.
  h.startDefaults.push_back([](Engine& en) { en.system.saves = SaveState{}; });
  h.startDefaults.push_back(startSystemMenu);
  h.readGlobals.push_back(readGlobals);
  h.readGlobals.push_back(readReadLines);
  // After the text subsystem's steps, which load the default lookback buttons the settings follow.
  h.afterDefine.push_back(readFileLog);
  h.afterDefine.push_back(readEnvironment);
  h.reset.push_back(resetSystemMenu);
  h.reset.push_back(forgetPageStarts);
  h.writeAtExit.push_back(writeFilesAtExit);
  h.writeAtExit.push_back(writeReadLines);
  h.takeSnapshot.push_back(takePageSnapshot);
  h.pageBegins.push_back(keepPageStart);
  h.goBack.claim("system", goBackPages);
  h.fileLog.claim("system", {notePicture, pictureLogged});
  h.systemMenu.claim("system", systemMenu);
  h.reloadScenario.claim("system", reloadScenario);
}

}  // namespace zorv::engine
