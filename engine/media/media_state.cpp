#include "engine/media/media_state.h"

#include <dlfcn.h>

#include <filesystem>

#include "engine/media/midi_synth.h"
#include "engine/media/mixer.h"
#include "engine/media/mp3_stream.h"

namespace zorv::engine {

void TempCopy::remove() {
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  path.clear();
}

PluginCache::~PluginCache() {
  for (int i = 0; i < used; ++i)
    if (slots[i].handle) dlclose(slots[i].handle);
}

MediaState::MediaState() = default;

MediaState::~MediaState() {
  if (mp3) mp3->stop(4000);
  mp3.reset();
  mixer.reset();
  synth.reset();
  for (TempCopy* t : {&midiTemp, &waveTemp, &mp3Temp}) t->remove();
}

}  // namespace zorv::engine
