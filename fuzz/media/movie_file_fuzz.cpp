// Any bytes as a movie file: FFmpeg refuses them, or the reader decodes what it can through the
// picture's scaling and the sound's conversion, and every step stays inside its buffers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/media/movie_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zorv::engine;
  char path[] = "/tmp/zorv-movie-fuzz-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return 0;
  size_t written = 0;
  while (written < size) {
    ssize_t n = write(fd, data + written, size - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(fd);
  MovieFile::Failure why;
  if (auto movie = MovieFile::open(path, &why)) {
    auto sound = movie->sound();
    std::vector<int16_t> pcm(441 * 2);
    for (int64_t t = 0; t <= 2000 && !movie->pictureEnded(t); t += 40) {
      movie->advanceTo(t);
      if (sound) sound->read(pcm.data(), 441);
    }
  } else if (why.text.empty()) {
    std::abort();  // a refusal always says why
  }
  unlink(path);
  return 0;
}
