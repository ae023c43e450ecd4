// How sound, movies and plug-ins join the engine's lists and services.
#pragma once

namespace zorv::engine {

struct Engine;

// The mixer at program start, every stop of the media, the music timer, and the archive and image
// plug-in services.
void installMedia(Engine& e);

}  // namespace zorv::engine
