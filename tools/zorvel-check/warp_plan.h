// The way a warp (`zorvel --warp`) takes to its line, worked out on the checker's flow graph before
// the run: the statement line it arrives at, and the labels from which that line can be reached.
#pragma once

#include <optional>
#include <string>

#include "engine/script/script_state.h"

namespace zorv::check {

// `target` is "FILE:LINE" (FILE as the checker names it, "0.txt" or the archive; a path to it will
// do) or "*LABEL". A line with no statement means the first statement line after it. Nothing plus a
// reason when the game cannot be read, the target names nothing in it, or no path from *start
// reaches it (the reason then names the nearest label that one does).
std::optional<engine::WarpRoute> planWarp(const std::string& folder, const std::string& target, std::string* why);

}  // namespace zorv::check
