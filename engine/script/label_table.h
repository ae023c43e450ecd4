// The labels of the scenario (`*name` lines), found once by a scan over the whole text, and the jumps
// to them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/script/script_state.h"

namespace zorv::engine {

struct Engine;

// Why a text's labels cannot be scanned: the error box's title and message, and the position the box
// points at.
struct LabelFault {
  std::string_view title;
  std::string message;
  int32_t position = 0;
};

// Fills `labels` from `text` without touching the engine, so a new text can be judged before it
// replaces the one that runs. The fault that stops the scan (a duplicate name, a 5001st label, a
// name of 255 bytes or more), or nothing.
std::optional<LabelFault> scanLabelTable(const ScriptText& text, LabelTable& labels);

// Fills the label table from the engine's text (ScriptPosition ends at the end of the text). A
// duplicate name or a 5001st label ends the program.
void scanLabels(Engine& engine);

// Moves the ScriptPosition to the label `name` (without `*`, in any letter case); a missing label
// ends the program with the name as written.
void jumpToLabel(Engine& engine, std::string_view name);

}  // namespace zorv::engine
