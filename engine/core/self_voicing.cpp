#include "engine/core/self_voicing.h"

#include "engine/core/engine.h"

namespace zorv::engine {

namespace {

void utter(Engine& e, std::string_view sjis) {
  // A lost service turns voicing off in the platform; the strip says so once, the game reads on.
  if (!e.platform.speech().say(sjis)) e.reader.speechLost = true;
}

}  // namespace

bool voicing(const Engine& e) { return e.platform.speech().voicing(); }

void say(Engine& e, std::string_view sjis) {
  if (!voicing(e)) return;
  sayDrawnText(e);
  e.reader.focusSaid = false;
  utter(e, sjis);
}

void sayFocus(Engine& e, std::string_view sjis) {
  if (!voicing(e)) return;
  sayDrawnText(e);
  if (e.reader.focusSaid) e.platform.speech().stop();
  e.reader.focusSaid = true;
  utter(e, sjis);
}

void sayDrawnText(Engine& e) {
  ReaderState& r = e.reader;
  if (r.unsaid.empty()) return;
  r.atWait.swap(r.unsaid);
  r.unsaid.clear();
  if (!voicing(e)) return;
  r.focusSaid = false;
  utter(e, r.atWait);
}

void sayTextAtWait(Engine& e) {
  ReaderState& r = e.reader;
  // Switched on while a page is being drawn, the text is said at its wait as usual.
  if (!voicing(e) || !r.unsaid.empty() || r.atWait.empty()) return;
  r.focusSaid = false;
  utter(e, r.atWait);
}

void stopSaying(Engine& e) {
  e.reader.focusSaid = false;
  e.reader.atWait.clear();
  e.platform.speech().stop();
}

}  // namespace zorv::engine
