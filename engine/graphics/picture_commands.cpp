// The commands about pictures themselves: the default mode of image tags, and `bw2a`.
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/bw2a.h"
#include "engine/graphics/graphics_commands.h"
#include "engine/script/operands.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

// The word is compared exactly as given, and any word but these two selects LeftUp without an
// error.
TransMode transModeNamed(std::string_view word) {
  return word == "alpha" ? TransMode::Alpha : word == "copy" ? TransMode::Copy : TransMode::LeftUp;
}

void cmdTransmode(Engine& e, Operands& op) {
  OperandText word;
  op.keyword(word);
  e.graphics.defaultTransMode = transModeNamed(word.view());
}

// Sets the same default as cmdTransmode from an operand already collected, through the same name
// mapping so that both agree; ops must hold at least one entry.
void transmodeStep(Engine& e, std::span<const OperandSeen> ops, StaticStep&) {
  e.graphics.defaultTransMode = transModeNamed(ops[0].text);
}

void cmdBw2a(Engine& e, Operands& op) {
  OperandText base;
  op.string(base);
  buildAlphaPicture(e, base.view());
}

}  // namespace zorv::engine
