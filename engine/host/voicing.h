// Self-voicing as the reader switches it: V and the menu's 読み上げ items, the choice kept in the
// reader's settings (zorvel.conf in the configuration folder), and the strip's notice when no speech
// service answers. What is said is decided where it is shown (engine/core/self_voicing.h).
#pragma once

namespace zorv::engine {

struct Engine;

// On or off. A service that cannot be reached leaves everything as it was, the setting too, and the
// strip (and the title) say so for a moment, stderr with the reason.
void switchVoicing(Engine& engine, bool on);
// After the define block: voicing on again when the reader left it on.
void restoreVoicing(Engine& engine);
// The service went away during the run: the menu shows voicing off and the strip says why.
void voicingLost(Engine& engine);

}  // namespace zorv::engine
