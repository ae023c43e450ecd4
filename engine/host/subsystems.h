// Joining the subsystems to the engine.
#pragma once

namespace zorv::engine {

struct Engine;

// Installs the command table and every subsystem's hooks and services; called once when the engine
// is made. A service claimed twice throws ServiceClash (engine/core/hooks.h).
void installSubsystems(Engine& engine);

}  // namespace zorv::engine
