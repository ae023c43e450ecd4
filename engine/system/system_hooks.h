// How choices, menus, saves and the system's files join the engine's lists and services.
#pragma once

namespace zorv::engine {

struct Engine;

void installSystem(Engine& e);

}  // namespace zorv::engine
