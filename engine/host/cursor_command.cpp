// `mousecursor`: the cursor a game shows over its picture, from a cursor file on disk or in its
// archives, or the standard arrow again.

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/host/host_commands.h"
#include "engine/host/host_texts.h"
#include "engine/resources/game_file.h"
#include "engine/script/operands.h"
#include "platform/cursor_file.h"

namespace zorv::engine {

void cmdMousecursor(Engine& e, Operands& op) {
  if (op.alternative() == 0) {
    OperandText word;
    op.keyword(word);
    e.host.scriptCursor.reset();
    e.platform.window().setCursor(nullptr);
    return;
  }
  OperandText name;
  op.string(name, OperandKind::Cursor);
  std::optional<GameFile> file = GameFile::open(e, name.view());
  if (!file) errorBox(e, title::kError, hosttext::kCursorNotFound);
  // A file that is no cursor leaves the cursor as it was, rather than showing none at all.
  if (auto cursor = platform::loadCursorFile(file->path())) {
    e.host.scriptCursor = std::make_shared<const platform::CursorImage>(std::move(*cursor));
    e.platform.window().setCursor(e.host.scriptCursor);
  }
}

}  // namespace zorv::engine
