// The sounds the sampled voices play: a decoded WAVE in memory, and an audio file read as it plays
// (the CD tracks, which are too long to decode whole at once).
#pragma once

#include <memory>
#include <string>

#include "common/regular_file.h"
#include "engine/media/mixer.h"
#include "engine/media/wave_file.h"

namespace zorv::engine {

std::unique_ptr<SoundSource> memorySource(std::shared_ptr<const Pcm> pcm);

// Any file libsndfile reads (Ogg Vorbis, FLAC, WAVE, ...), read from `file` as it plays, and MP3 files
// (`path`, which their decoder opens the same careful way); null when it cannot be read.
std::unique_ptr<SoundSource> fileSource(const std::string& path, RegularFile file);

}  // namespace zorv::engine
