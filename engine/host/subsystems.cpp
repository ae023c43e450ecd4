// The composition root: every subsystem joins the engine here, once, before the program starts.
#include "engine/host/subsystems.h"

#include "engine/core/engine.h"
#include "engine/graphics/graphics_commands.h"
#include "engine/host/command_table.h"
#include "engine/host/lifecycle.h"
#include "engine/media/media_commands.h"
#include "engine/script/statement_loop.h"
#include "engine/system/system_commands.h"
#include "engine/system/choice_commands.h"
#include "engine/system/system_menu.h"
#include "engine/text/text_commands.h"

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

  // Then the subsystems; the order they are installed in is the order of every ordered list:
  //   reset:        host, then text, system (text window, history, cursors, links, right-click
  //                 menu), then graphics last (the pictures and the black screen)
  //   stopMedia:    media only
  //   writeAtExit:  system (global variables, settings, file log)
  //   afterDefine:  host, then system (file log, settings)
  //   takeSnapshot: script first, then the others in install order
  // so each new subsystem is installed before graphics.
  installScript(e);
  installText(e);
  installChoices(e);
  installMedia(e);
  installSystem(e);
  installSystemMenu(e);
  installGraphics(e);
}

}  // namespace zorv::engine
