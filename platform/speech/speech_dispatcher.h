// The real speech service: speech-dispatcher, through its client library. The reader's own voice,
// rate and output module are the daemon's (the user's configuration); only the language is ours.
#pragma once

#include <memory>

#include "platform/speech.h"

namespace zorv::platform {

// Reaches the daemon at SPEECHD_ADDRESS (or the user's default socket), starting it the way the
// desktop would when it is installed but not yet running.
std::unique_ptr<Speech> createSpeechDispatcher();

}  // namespace zorv::platform
