// Where composing the screen meets the message window, whose drawing comes with the text subsystem.
// Until then the window is never shown: hiding it does nothing and composition draws no window.
#pragma once

#include "engine/graphics/surface.h"

namespace zorv::engine {

struct Engine;

// Takes the message window off the picture with the window effect, when it is shown and may be
// hidden (called first by every layer command and by the effect operands).
void hideMessageWindow(Engine& engine);
// Draws the message window and its text over the region of composeSurface, when it is composed
// (the last step of compose).
void composeMessageWindow(Engine& engine, const InclusiveRect& region);

}  // namespace zorv::engine
