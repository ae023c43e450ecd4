// How the scenario language joins the engine's lists and services.
#pragma once

namespace zorv::engine {

struct Engine;

// Its part of the page-top copy (taken first), the position the error box shows, and the coverage
// file written at exit.
void installScript(Engine& e);

}  // namespace zorv::engine
