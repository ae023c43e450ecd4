#include "engine/text/draw_message.h"

#include "engine/host/engine.h"

namespace zorv::engine {

void drawMessage(Engine& engine, std::string_view line) {
  engine.platform.transcript().noteSjis("text", {line});
  // The message window is not drawn yet: the line goes no further.
}

}  // namespace zorv::engine
