// The commands about pictures themselves: the default mode of image tags, and `bw2a`.
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/bw2a.h"
#include "engine/graphics/graphics_commands.h"
#include "engine/script/reader.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

void cmdTransmode(Engine& e) {
  OperandText word;
  readToken(e, word);
  if (word.view() == "leftup") {
    e.graphics.defaultTransMode = TransMode::LeftUp;
  } else if (word.view() == "copy") {
    e.graphics.defaultTransMode = TransMode::Copy;
  } else if (word.view() == "alpha") {
    e.graphics.defaultTransMode = TransMode::Alpha;
  } else {
    // Any other word makes the command one the engine does not know.
    errorBox(e, title::kSyntax, formatMessage(scripttext::kUnknownCommand.data(), "transmode"));
  }
}

void cmdBw2a(Engine& e) {
  OperandText base;
  readStringOperand(e, base);
  buildAlphaPicture(e, base.view());
}

}  // namespace zorv::engine
