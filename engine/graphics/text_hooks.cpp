/*
 * Both functions return at once and leave the engine and its picture unchanged.
 */
#include "engine/graphics/text_hooks.h"

namespace zorv::engine {

void hideMessageWindow(Engine&) {}

void composeMessageWindow(Engine&, const InclusiveRect&) {}

}  // namespace zorv::engine
