// The scenario's part of the saved state: the position the next statement starts at, the local
// variables and the subroutine stack, as they were at the top of the current page. The statement loop
// refreshes it before every statement while the page is empty; a save writes it, a load restores it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/script/variable_store.h"

namespace zorv {
class Serializer;
}

namespace zorv::engine {

struct ScriptState;

struct ScriptSnapshot {
  int32_t position = 0;
  std::array<int32_t, kLocalCount> num{};
  std::array<std::string, kLocalCount> str;
  std::vector<int32_t> stack;
  uint32_t stackRevision = ~0u;  // the CallStack revision copied last
};

// Copies the current state into script.snapshot; only what changed since the last call is copied.
void takeScriptSnapshot(ScriptState& script);

// The snapshot in a saved game: for each local variable its number then its string, the position,
// the stack depth and the return positions. Loading reads what the data holds (missing numbers 0,
// missing strings empty) and keeps at most the stack's depth of positions.
void syncScriptSnapshot(Serializer& io, ScriptSnapshot& snapshot);

// Puts a loaded snapshot back into the running state. Positions past the text become its end, so
// a damaged save cannot send the reader outside the text.
void restoreScriptSnapshot(ScriptState& script, const ScriptSnapshot& snapshot);

}  // namespace zorv::engine
