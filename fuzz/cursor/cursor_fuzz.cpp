// Cursor files come from game folders and archives: any bytes must give a cursor or a reason.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  auto c = zorv::platform::readCursorFile(std::span<const uint8_t>(data, size), &why);
  if (c && (c->rgba.size() != static_cast<size_t>(c->width) * c->height || c->hotX >= c->width ||
            c->hotY >= c->height))
    __builtin_trap();
  return 0;
}
