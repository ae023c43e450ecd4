// The engine is one object: the platform it runs on, the hooks and services that join the subsystems,
// and the state of every subsystem, each part owned by its subsystem and defined in that subsystem's
// *_state.h (data only: the core names the states but calls no subsystem's code). Command handlers and
// every operation of the engine take the Engine they work on; there are no engine globals.
#pragma once

#include "engine/core/commands.h"
#include "engine/core/hooks.h"
#include "engine/core/reader_state.h"
#include "engine/graphics/graphics_state.h"
#include "engine/host/host_state.h"
#include "engine/media/media_state.h"
#include "engine/script/script_state.h"
#include "engine/system/system_state.h"
#include "engine/text/text_state.h"
#include "platform/platform.h"

namespace zorv::engine {

struct Engine {
  explicit Engine(platform::Platform& p) : platform(p) {}
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  platform::Platform& platform;
  EngineHooks hooks;
  // The command words the statement loop dispatches; the host installs the composed table.
  const CommandTable* commands = &CommandTable::none();
  bool shuttingDown = false;  // the shutdown runs: reports no longer show a box
  // Where extracted and temporary files go, made by the host at program start; empty when it could
  // not be made.
  std::string tempFolder;

  ReaderState reader;
  HostState host;
  ScriptState script;
  TextState text;
  GraphicsState graphics;
  MediaState media;
  SystemState system;
};

}  // namespace zorv::engine
