// The composition root: every subsystem joins the engine here, once, before the program starts.
#include "engine/host/subsystems.h"

#include "engine/core/engine.h"
#include "engine/graphics/graphics_hooks.h"
#include "engine/host/command_table.h"
#include "engine/host/lifecycle.h"
#include "engine/media/media_hooks.h"
#include "engine/script/script_hooks.h"
#include "engine/system/system_hooks.h"
#include "engine/text/text_hooks.h"

namespace zorv::engine {

namespace {

[[noreturn]] void shutdownProgram(Engine& e) { destroyWindow(e); }

}  // namespace

void installSubsystems(Engine& e) {
  EngineHooks& h = e.hooks;
  e.commands = &engineCommands();
  h.shutdown.claim("host", shutdownProgram);
  // The host's own steps come first in their lists: the reading modes end before any subsystem's
  // reset, and the menu takes its font before the define block's followers run.
  h.reset.push_back(clearReadingModes);
  h.afterDefine.push_back(endDefineBlock);

  // Then the subsystems, each from its own <sub>_hooks.cpp; the order they are installed in is the
  // order of every list they share:
  //   readConfig:    media (the mixer), then system (the configuration file)
  //   startDefaults: text (window, lookback), then system (choices, its switches, saves, menu)
  //   reset:         host, text (window, history, cursors, links), system (rmode), then graphics last
  //                  (the pictures and the black screen)
  //   stopMedia:     media only
  //   writeAtExit:   script (the coverage file), then system (global variables, settings, file log)
  //   afterDefine:   host, then system (file log, settings)
  //   takeSnapshot:  script first, then system (the page-top copy of the rest)
  //   pageBegins:    system only (the page starts the reader can go back to)
  // so each new subsystem is installed before graphics.
  installScript(e);
  installText(e);
  installMedia(e);
  installSystem(e);
  installGraphics(e);
}

}  // namespace zorv::engine
