// The engine's one command table, composed from the rows each subsystem owns.
#pragma once

#include "engine/core/commands.h"

namespace zorv::engine {

const CommandTable& engineCommands();

}  // namespace zorv::engine
