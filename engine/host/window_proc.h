// The main window's message handling: every message any wait takes from the queue is dispatched here,
// and this turns mouse, keyboard, menu and timer messages into the engine's input flags and settings.
#pragma once

#include "platform/message.h"

namespace zorv::engine {

struct Engine;

void windowProc(Engine& engine, const platform::Message& message);

}  // namespace zorv::engine
