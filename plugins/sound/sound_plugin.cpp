// The shipped sound plug-in: any sound file libsndfile reads (Ogg Vorbis, Opus, FLAC, AIFF, the WAVE
// encodings, ...) written out as a 16-bit PCM WAVE file at the source's rate and channel count.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include <sndfile.h>

#include "zorvel/plugin.h"

namespace {

constexpr int kFrames = 4096;

}  // namespace

extern "C" ZORV_PLUGIN_EXPORT int expand(const char* source, const char* destination) {
  if (source == nullptr || destination == nullptr) return 1;
  SF_INFO in{};
  SNDFILE* from = sf_open(source, SFM_READ, &in);
  if (from == nullptr) return 1;
  if (in.channels < 1 || in.channels > 8 || in.samplerate < 1 || in.samplerate > 384000) {
    sf_close(from);
    return 1;
  }
  // The destination is replaced, never followed through a link planted in its place.
  ::unlink(destination);
  int fd = ::open(destination, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    sf_close(from);
    return 1;
  }
  SF_INFO out{};
  out.samplerate = in.samplerate;
  out.channels = in.channels;
  out.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* to = sf_open_fd(fd, SFM_WRITE, &out, SF_TRUE);
  if (to == nullptr) {
    ::close(fd);
    ::unlink(destination);
    sf_close(from);
    return 1;
  }
  std::vector<short> buffer(static_cast<size_t>(kFrames) * in.channels);
  bool ok = true;
  for (;;) {
    sf_count_t got = sf_readf_short(from, buffer.data(), kFrames);
    if (got <= 0) break;
    if (sf_writef_short(to, buffer.data(), got) != got) {
      ok = false;
      break;
    }
  }
  sf_close(from);
  ok = sf_close(to) == 0 && ok;
  if (!ok) ::unlink(destination);
  return ok ? 0 : 1;
}
