// `avi`: a movie over the whole picture with its sound, the script waiting until it ends. Every movie
// leaves a transcript line "movie NAME played|clicked|error" (docs/testing.md).
#pragma once

#include <string_view>

namespace zorv::engine {

struct Engine;

// Plays the movie to its end, or until a click when `clickEnds`.
void playMovie(Engine& e, std::string_view name, bool clickEnds);
// Closes a movie still open (an error box, a reset, a load, the exit) and deletes its temporary copy.
void stopMovie(Engine& e);

}  // namespace zorv::engine
