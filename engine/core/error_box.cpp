#include "engine/core/error_box.h"

#include <cstdarg>
#include <cstdio>

#include "common/sjis.h"
#include "engine/core/engine.h"

namespace zorv::engine {

namespace {
// The box's text is composed in a buffer of this size; an over-long message is cut to fit.
constexpr size_t kMessageBufferSize = 65536;
}  // namespace

std::string formatMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n));
    std::vsnprintf(out.data(), out.size() + 1, format, again);
  }
  va_end(again);
  return out;
}

std::string composeErrorText(const Engine& engine, std::string_view message) {
  std::string tail = engine.hooks.whereText.call(engine);
  // Before any scenario text is loaded there is no file and line to point at.
  if (tail.empty()) return std::string(message.substr(0, fittingPrefix(message, kMessageBufferSize - 1)));
  size_t used = 1 + tail.size() + 2;  // the NUL, the place text and the blank line
  size_t room = used < kMessageBufferSize ? kMessageBufferSize - used : 0;
  std::string text(message.substr(0, fittingPrefix(message, room)));
  text += "\n\n";
  text += tail;
  return text;
}

void errorBox(Engine& engine, std::string_view title, std::string_view message) {
  // A failure while the shutdown itself runs is not reported: the shutdown goes on to its end.
  if (engine.shuttingDown) throw ProgramEnd{0};
  engine.platform.window().messageBox(title, composeErrorText(engine, message), platform::Buttons::Ok);
  runHooks(engine, engine.hooks.stopMedia);
  endProgram(engine);
}

void endProgram(Engine& engine) {
  engine.hooks.shutdown.call(engine);
  // A shutdown ends by throwing ProgramEnd; one that returned still ends the program.
  throw ProgramEnd{0};
}

}  // namespace zorv::engine
