// The picture buttons of the system subsystem.
#pragma once

#include <array>
#include <cstdint>

#include "engine/graphics/surface.h"

namespace zorv::engine {

// A fixed table of kButtonSlots entries filled in order by `btn` and emptied as a whole (`btndef`, a
// successful `btnwait`); one entry more ends the program.
inline constexpr int kButtonSlots = 256;
struct ButtonEntry {
  int32_t number = 0;
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t srcX = 0, srcY = 0;
  int32_t x2 = 0, y2 = 0;  // x + w - 1, y + h - 1
};

struct ButtonState {
  std::array<ButtonEntry, kButtonSlots> entries;
  int32_t count = 0;
  // The button image `btndef` loads. The link wait keeps the screen under its underlines in the same
  // picture, so a link wait releases the buttons' image.
  Surface picture;
};

}  // namespace zorv::engine
