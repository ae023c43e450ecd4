#include "engine/host/engine.h"
#include "engine/host/hooks.h"

namespace zorv::engine {

void runHooks(Engine& engine, const std::vector<Hook>& hooks) {
  for (Hook hook : hooks) hook(engine);
}

void installSubsystems(Engine&) {
  // Each subsystem adds its hooks here as it is built (engine.host.hooks).
}

}  // namespace zorv::engine
