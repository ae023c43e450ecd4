// The waits' side of the single-threaded message model: every wait takes one message at a time and
// dispatches it to the window procedure the host registered with the queue.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace zorv::engine {

inline constexpr int32_t kMusicTimer = 1;  // restarts looping music
inline constexpr uint32_t kMusicTimerPeriodMs = 100;
inline constexpr int32_t kNoticeTimer = 2;  // ends the reader's notice
inline constexpr uint32_t kNoticeMs = 2000;

// Shows a short note (Shift-JIS) in the menu strip and after the title for kNoticeMs, in place of the
// reading mode; the window procedure shows it with the next message and takes it away on the timer.
inline void showNotice(Engine& e, std::string_view sjis) {
  e.reader.notice = std::string(sjis);
  e.platform.queue().setTimer(kNoticeTimer, kNoticeMs);
}

// Takes one waiting message and dispatches it; false when none was waiting.
inline bool pumpOneMessage(Engine& e) { return e.platform.queue().pumpOne(); }

// The longest a wait sleeps in one go, whatever it waits for.
inline constexpr uint32_t kWaitSliceMs = 100;

// Takes one message and dispatches it, sleeping for it until `deadline` (clock milliseconds), the
// next animation cell, or at most kWaitSliceMs; false when none came. The message taken is left in
// `taken`.
inline bool pumpOneBefore(Engine& e, uint32_t deadline, platform::Message& taken) {
  const uint32_t now = e.platform.clock().now();
  const int32_t left = static_cast<int32_t>(deadline - now);
  const uint32_t timeout = left <= 0 ? 0
                                     : std::min({static_cast<uint32_t>(left), kWaitSliceMs,
                                                 e.hooks.nextAnimation.call(e)});
  if (!e.platform.queue().waitFor(taken, timeout)) return false;
  e.platform.queue().dispatch(taken);
  return true;
}

// The messages that end the program or ask whether to: the close box, and Destroy (a signal, or the
// headless run's idle limit).
inline constexpr platform::KindSet kEndingKinds =
    platform::kindBit(platform::MsgKind::Close) | platform::kindBit(platform::MsgKind::Destroy);

// Sleeps `ms` as the clock does, for work that takes no input while it paces itself (effect frames,
// the pause after an effect, a fade), but no such pause keeps the reader from ending the program: the
// close box and a signal are answered before it and after every kWaitSliceMs of it. The close box
// asks as it always does; a No lets the pause go on.
void rest(Engine& e, uint32_t ms);

// A wait that can give way to a load serves the one the reader asked for (F9, 前回の続きから) through
// the system menu; true when the game was loaded and the wait gives way, as after a load from the menu.
inline bool servedReaderLoad(Engine& e) {
  if (e.reader.loadAsked == ReaderLoad::None) return false;
  e.hooks.systemMenu.call(e, EngineHooks::kReaderLoad);
  return e.script.loadPerformed;
}

// Asks for the window to be repainted.
inline void invalidate(Engine& e) { e.platform.queue().invalidate(); }

}  // namespace zorv::engine
