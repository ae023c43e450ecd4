#include "engine/core/error_box.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "common/sjis.h"
#include "engine/core/engine.h"

namespace zorv::engine {

namespace {
// The box's text is composed in a buffer of this size; an over-long message is cut to fit.
constexpr size_t kMessageBufferSize = 65536;

constexpr std::string_view kOutOfMemory = "\x83\x81\x83\x82\x83\x8a\x82\xaa\x95\x73\x91\xab\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";  // メモリが不足しました。
constexpr std::string_view kUnexpected = "\x97\x5c\x8a\xfa\x82\xb5\x82\xc8\x82\xa2\x83G\x83\x89\x81[\x82\xaa\x8b\x4e\x82\xab\x82\xdc\x82\xb5\x82\xbd\x81\x42";  // 予期しないエラーが起きました。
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
  engine.hooks.showError.call(engine, title, composeErrorText(engine, message));
  runHooks(engine, engine.hooks.stopMedia);
  endProgram(engine);
}

int endAfterFailure(Engine& engine, const std::exception& failure) {
  constexpr int kFailedExit = 1;
  const bool memory = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr;
  try {
    errorBox(engine, title::kError, memory ? kOutOfMemory : kUnexpected);
  } catch (const ProgramEnd&) {
  } catch (const std::exception&) {
    // The box or the shutdown failed the same way: nothing more can be done than ending.
  }
  return kFailedExit;
}

void endProgram(Engine& engine) {
  engine.hooks.shutdown.call(engine);
  // A shutdown ends by throwing ProgramEnd; one that returned still ends the program.
  throw ProgramEnd{0};
}

}  // namespace zorv::engine
