// The scenario's part of the saved state: the position the next statement starts at, the local
// variables and the subroutine stack, as they were at the top of the current page. The statement loop
// refreshes it before every statement while the page is empty; a save writes it, a load restores it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/script/script_state.h"

namespace zorv::engine {

struct ScriptState;

// Copies the current state into script.snapshot; only what changed since the last call is copied,
// and of a string that only grew, only the bytes it gained, so that a loop growing a string costs
// time in proportion to what it adds.
void takeScriptSnapshot(ScriptState& script);

// Puts a loaded snapshot back into the running state. Positions past the text become its end, so
// a damaged save cannot send the reader outside the text.
void restoreScriptSnapshot(ScriptState& script, const ScriptSnapshot& snapshot);

}  // namespace zorv::engine
