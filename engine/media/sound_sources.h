// The sounds the sampled voices play: a decoded WAVE in memory, and an audio file read as it plays
// (the CD tracks, which are too long to decode whole at once).
#pragma once

#include <memory>
#include <string>

#include "engine/media/mixer.h"
#include "engine/media/wave_file.h"

namespace zorv::engine {

std::unique_ptr<SoundSource> memorySource(std::shared_ptr<const Pcm> pcm);

// Any file libsndfile opens (Ogg Vorbis, FLAC, WAVE, ...), and MP3 files; null when it cannot be
// opened.
std::unique_ptr<SoundSource> fileSource(const std::string& path);

}  // namespace zorv::engine
