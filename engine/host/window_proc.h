// The main window's message handling: every message any wait takes from the queue is dispatched here,
// and this turns mouse, keyboard, menu and timer messages into the engine's input flags and settings.
#pragma once

#include "platform/message.h"

namespace zorv::engine {

struct Engine;

inline constexpr int32_t kMusicTimer = 1;           // restarts looping music
inline constexpr uint32_t kMusicTimerPeriodMs = 100;

void windowProc(Engine& engine, const platform::Message& message);

// Takes one waiting message and dispatches it; false when none was waiting.
bool pumpOneMessage(Engine& engine);
// True when a message other than a timer is waiting (it stays in the queue).
bool inputWaiting(Engine& engine);
// Asks for the window to be repainted.
void invalidate(Engine& engine);

}  // namespace zorv::engine
