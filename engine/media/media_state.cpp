/*
 * Releases what the media state holds, users before the things they use, and leaves it empty so
 * that a repeated call finds nothing to release.
 */
#include "engine/media/media_state.h"

#include <dlfcn.h>

#include <filesystem>

#include "engine/media/midi_synth.h"
#include "engine/media/mixer.h"
#include "engine/media/movie_file.h"
#include "engine/media/mp3_stream.h"
#include "engine/media/sound_player.h"

namespace zorv::engine {

void TempCopy::remove() {
  if (path.empty()) return;
  std::error_code ec;
  // The error code form reports a failed delete without throwing; the path is forgotten either
  // way.
  std::filesystem::remove(path, ec);
  path.clear();
}

void tearDownMedia(MediaState& m) {
  if (m.mp3) m.mp3->stop(4000);
  m.mp3.reset();
  m.movie.reset();
  m.mixer.reset();
  m.synth.reset();
  for (TempCopy* t : {&m.midiTemp, &m.waveTemp, &m.mp3Temp, &m.movieTemp}) t->remove();
  for (int i = 0; i < m.plugins.used; ++i)
    if (m.plugins.slots[i].handle) dlclose(m.plugins.slots[i].handle);
  m.plugins.used = 0;
}

}  // namespace zorv::engine
