// The waits' side of the single-threaded message model: every wait takes one message at a time and
// dispatches it to the window procedure the host registered with the queue.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

namespace zorv::engine {

inline constexpr int32_t kMusicTimer = 1;  // restarts looping music
inline constexpr uint32_t kMusicTimerPeriodMs = 100;

// Takes one waiting message and dispatches it; false when none was waiting.
inline bool pumpOneMessage(Engine& e) { return e.platform.queue().pumpOne(); }

// Asks for the window to be repainted.
inline void invalidate(Engine& e) { e.platform.queue().invalidate(); }

}  // namespace zorv::engine
