// The author's reload: the scenario read again from disk while the game runs (Shift+R, or a change
// of a scenario file under --watch), the reader taken back to the top of the page being read in the
// new text with that page's state, as a load of the page-top snapshot would. A new text that does
// not load (a duplicate label, a file that cannot be read) or no longer holds the page's label is
// named in the engine's error box, and the old text goes on: the next change is tried again.
#pragma once

namespace zorv::engine {

struct Engine;

// The reloadScenario service: takes e.reader's request; on success the transcript has
// `reload FILE` and e.script.loadPerformed is set.
void reloadScenario(Engine& e);

}  // namespace zorv::engine
