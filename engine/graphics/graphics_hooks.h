// How the pictures subsystem joins the engine's lists and services.
#pragma once

namespace zorv::engine {

struct Engine;

// The screen pictures, the effect table, the reset to a black screen, and the paint and animation
// services.
void installGraphics(Engine& e);

}  // namespace zorv::engine
