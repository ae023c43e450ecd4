// The message drawer: shows one expanded display line in the message window.
#pragma once

#include <string_view>

namespace zorv::engine {

struct Engine;

// Draws one line of text (Shift-JIS, its variables already expanded). Every line handed here is also
// written to the transcript as a `text` line.
void drawMessage(Engine& engine, std::string_view line);

}  // namespace zorv::engine
