// How the text subsystem joins the engine's lists and services.
#pragma once

namespace zorv::engine {

struct Engine;

// The window's start values and layers, its reset, and the services of the message window, the
// page top, display lines, the lookback and the font list.
void installText(Engine& e);

}  // namespace zorv::engine
