// The waits for a picture button or a text link. The pointer highlights the button (its picture from
// the button image) or underlines the link under it; a click takes it. The keyboard does the same:
// Tab moves to the next in table order, Shift+Tab to the previous one (the first or the last when
// none is highlighted, wrapping round at the ends), Enter takes it.
#pragma once

#include <cstdint>

namespace zorv::engine {

struct Engine;

// The number of the button clicked, 0 for a click outside every button (the highlight stays on the
// screen), -1 for a right click (the picture restored).
int32_t buttonWait(Engine& e);

// The number of the link clicked; only a click on a link ends it, or a load the reader asked for (-1).
int32_t linkWait(Engine& e);

}  // namespace zorv::engine
