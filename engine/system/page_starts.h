// Going back a page: the page-top state of the last pages kept as a save would write it, and the
// reader taken back to one of them as a load of it would (global variables stay as they are).
#pragma once

namespace zorv::engine {

struct Engine;

// A display line starts a page: its start is kept, unless nothing was drawn since the last one kept
// (a line that showed nothing leaves the page where it was).
void keepPageStart(Engine& e);

// The goBack service: the start of the page `pages` before the current one, when it is kept (else
// nothing changes). The pages after it are forgotten; reading on keeps them again.
void goBackPages(Engine& e, int pages);

// A reset or a slot loaded: the pages kept belong to another reading.
void forgetPageStarts(Engine& e);

}  // namespace zorv::engine
