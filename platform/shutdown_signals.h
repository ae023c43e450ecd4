// The signals that ask a program to end (SIGTERM at the end of a desktop session, SIGINT from Ctrl+C
// in a terminal, SIGHUP when the terminal goes) end it through its normal shutdown, so its files are
// written and its temporary folder goes. The handler only notes the signal; the event queue, at its
// next look, posts the Destroy message that destroying the window would. A second signal ends the
// process at once, for a program that does not get back to its queue.
#pragma once

namespace zorv::platform {

// Installs the handlers. The programs call it once, after their platform is made.
void installShutdownSignals();

// The name of a signal noted since the last call ("SIGTERM"), once; nullptr when none came.
const char* takeShutdownSignal();

}  // namespace zorv::platform
