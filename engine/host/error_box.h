// The engine's one report of a problem. errorBox shows the title and the message with the script file,
// line and excerpt of the current ScriptPosition, stops all media and ends the program through the
// shutdown; it never returns. Every subsystem reports its errors through it as a (title, message)
// pair of Shift-JIS texts, formatted first when the message has a placeholder.
#pragma once

#include <string>
#include <string_view>

namespace zorv::engine {

struct Engine;

// Thrown once the shutdown has run: unwinds the engine's stack to the program's entry point, which
// ends the process with `code`. Nothing else catches it (tests do, to look at the engine afterwards).
struct ProgramEnd {
  int code = 0;
};

[[noreturn]] void errorBox(Engine& engine, std::string_view title, std::string_view message);

// printf-style formatting of a Shift-JIS message with one %s or %d placeholder (no size limit).
std::string formatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zorv::engine
