// Which display lines the reader has seen. A line is known by its file, the label it stands under and
// its text as written (before its variables are put in), so that editing other lines of the scenario,
// even beside it, leaves it read; the same text under the same label is one line.
#pragma once

#include <cstdint>

namespace zorv::engine {

struct Engine;
struct ScriptState;

// The key of the display line that starts at `position`.
uint64_t displayLineKey(const ScriptState& s, int32_t position);

// The display line at the ScriptPosition is being shown: whether it had been shown before goes to
// the reader's state (where skipping read text looks), and it is read from now on.
void noteDisplayLine(Engine& e);

}  // namespace zorv::engine
