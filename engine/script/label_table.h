// The labels of the scenario (`*name` lines), found once by a scan over the whole text, and the jumps
// to them.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/script/script_state.h"

namespace zorv::engine {

struct Engine;

// Fills the label table from the engine's text (ScriptPosition ends at the end of the text). A
// duplicate name or a 5001st label ends the program.
void scanLabels(Engine& engine);

// Moves the ScriptPosition to the label `name` (without `*`, in any letter case); a missing label
// ends the program with the name as written.
void jumpToLabel(Engine& engine, std::string_view name);

}  // namespace zorv::engine
