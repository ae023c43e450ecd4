#include "engine/graphics/graphics_commands.h"
#include "engine/host/engine.h"
#include "engine/host/hooks.h"
#include "engine/media/media_commands.h"

namespace zorv::engine {

void runHooks(Engine& engine, const std::vector<Hook>& hooks) {
  for (Hook hook : hooks) hook(engine);
}

void installSubsystems(Engine& engine) {
  // Each subsystem adds its hooks here as it is built (engine.host.hooks).
  installGraphics(engine);
  installMedia(engine);
}

}  // namespace zorv::engine
