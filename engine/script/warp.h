// `--warp`: the game runs from *start to one line as fast as the machine allows. While it runs every
// subsystem looks at the reader's `warping`: nothing is shown or played, waits end at once, and a
// choice takes the first item on the way to the line (WarpRoute::leadsThere). Once a statement of
// the game block begins on that line the warp arrives: the transcript says so and the subsystems'
// warpArrived hooks show the page as that run left it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/script/script_state.h"

namespace zorv::engine {

struct Engine;

// A warp that has not arrived after this many statements gives up where it stands: a loop the way
// does not leave (a title screen waiting for a button, say) would otherwise keep the window black.
inline constexpr uint64_t kWarpStatementBudget = 50'000'000;

// Sets the run off towards `route`.
void startWarp(Engine& e, WarpRoute route);

// Whether a choice item that goes to `label` (as the script wrote it) is on the way to the line.
bool warpLeadsThrough(const Engine& e, std::string_view label);

// The statement loop, before each statement while warping: arrives when the statement begins on
// the line, gives up when the budget ran out.
void warpStep(Engine& e);

// The bytes of line `line` (from 1) of file `file` in `text`, its line feed included; nothing when
// the file holds no such line.
struct LineSpan {
  int32_t begin = -1, end = -1;
};
LineSpan lineSpan(const ScriptText& text, int file, int line);

}  // namespace zorv::engine
