// MP3 files the mixer reads as they play (CD tracks ripped to MP3), decoded with libmpg123 itself:
// the decoder's notes about damaged frames are kept off the terminal, which the general sound file
// reader's own copy of the decoder does not allow.
#pragma once

#include <memory>
#include <string>

#include "engine/media/mixer.h"

namespace zorv::engine {

// Null when the file is no regular file or holds no MP3 stream.
std::unique_ptr<SoundSource> mp3FileSource(const std::string& path);

}  // namespace zorv::engine
