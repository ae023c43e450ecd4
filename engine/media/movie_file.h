// A movie file read with FFmpeg's libraries: any container and codec they read. The picture is
// decoded on demand for a moment of the movie and scaled into the 640x480 client picture with its
// aspect kept (black bars); the sound is a separate reading of the same file, decoded as the mixer
// asks for it and converted to the mixer's rate, so picture and sound follow one clock each from the
// movie's start and stay in step.
//
// A file that breaks off or fails to decode part-way ends there: what was read plays, then it ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/mixer.h"

namespace zorv::engine {

// Where opening failed: the file itself, its picture stream, the picture's scaling.
enum class MovieFailure { Open, Picture, Scale };

class MovieFile {
 public:
  static constexpr int kWidth = 640, kHeight = 480;

  struct Failure {
    MovieFailure stage;
    std::string text;  // FFmpeg's own words for it
  };

  // The movie at `path`, or nothing and why.
  static std::unique_ptr<MovieFile> open(const std::string& path, Failure* why);
  ~MovieFile();
  MovieFile(const MovieFile&) = delete;
  MovieFile& operator=(const MovieFile&) = delete;

  // Decodes up to the frame showing `ms` after the movie's start; true when the picture changed.
  bool advanceTo(int64_t ms);
  // The current frame, 0x..RRGGBB rows top to bottom (the top byte is not defined), kWidth x kHeight (black before the first).
  const uint32_t* picture() const { return picture_.data(); }
  // Every frame is shown and the last one's time is over at `ms`.
  bool pictureEnded(int64_t ms) const;
  // Milliseconds from `ms` until the next frame is due (a guess while none is decoded yet).
  int64_t untilNextFrame(int64_t ms) const;

  // The sound track for the mixer, or nothing when the file has none (or it cannot be decoded).
  std::unique_ptr<SoundSource> sound() const;

  struct Impl;

 private:
  MovieFile() = default;
  std::unique_ptr<Impl> impl_;
  std::vector<uint32_t> picture_;
};

}  // namespace zorv::engine
