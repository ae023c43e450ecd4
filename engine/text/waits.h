// The waits for the reader: the click wait with its animated cursor and click sounds, and the timed
// waits. Both take and dispatch the window's messages themselves, so the menu and the window
// procedure run inside them, and both sleep in the platform between messages.
#pragma once

#include <cstdint>

namespace zorv::engine {

struct Engine;

// Waits for one click, with the cursor e.text.selectedCursor names (0 none, 1 slot 0, 2 slot 1) at
// (cursorX, cursorY). Ends early in auto mode (after automode_time), in skip mode, and only by the
// autoclick time while autoclick runs; a reset or a load from the system menu ends it too, and the
// caller looks at resetRequested and loadPerformed afterwards.
void clickWait(Engine& e);

// Waits ms milliseconds; when clickable, a left-button release ends it early.
void timedWait(Engine& e, int32_t ms, bool clickable);

// Sets the cursor for the next click wait from slot `slot` (0 or 1) at the pen (penX, penY).
void selectCursor(Engine& e, int slot, int32_t penX, int32_t penY);

// The reset's cursors, modes and sounds: both default cursor pictures loaded, relative, no offsets.
void resetWaits(Engine& e);

}  // namespace zorv::engine
