// The engine is one object: the platform it runs on and the state of every subsystem, each part owned
// by its subsystem and defined in that subsystem's *_state.h. Command handlers and every operation of
// the engine take the Engine they work on; there are no engine globals.
#pragma once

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
  HostState host;
  ScriptState script;
  TextState text;
  GraphicsState graphics;
  MediaState media;
  SystemState system;
};

}  // namespace zorv::engine
