// What the engine says aloud for a reader with self-voicing on: the text of a page up to each wait,
// the choices, the buttons and links as they are highlighted. Each call does nothing while voicing
// is off, so the waits and menus call them unconditionally.
#pragma once

#include <string_view>

namespace zorv::engine {

struct Engine;

bool voicing(const Engine& engine);
// Says a Shift-JIS text after what is being said.
void say(Engine& engine, std::string_view sjis);
// Says a highlighted entry: cuts off the entry said before it, not what came before that (the list
// or the page), so moving quickly through a list says only where the highlight rests.
void sayFocus(Engine& engine, std::string_view sjis);
// The text drawn since the last wait, as one utterance; called by every wait that shows the text.
void sayDrawnText(Engine& engine);
// Voicing just switched on: the text up to the wait the reader is at, said again.
void sayTextAtWait(Engine& engine);
// A click that goes on: the utterance in progress is cut off and those waiting dropped.
void stopSaying(Engine& engine);

}  // namespace zorv::engine
