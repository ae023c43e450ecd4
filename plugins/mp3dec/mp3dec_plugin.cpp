// The shipped MP3 decoder (libmpg123 in feed mode): MPEG 1, 2 and 2.5 layer III (and I, II), CBR or
// VBR, ID3 tags skipped, always 16-bit signed output at the stream's own rate and channel count.
#include <cstring>

#include <mpg123.h>

#include "quiet_decoder.h"
#include "zorvel/plugin.h"

namespace {

// The interface has no handle: InitMP3 and ExitMP3 frame one stream at a time, so the decoder of that
// stream is the plug-in's own state between them.
mpg123_handle* gStream = nullptr;

mpg123_handle* openFeed() {
  mpg123_handle* h = zorv::newQuietDecoder();
  if (h == nullptr) return nullptr;
  if (mpg123_open_feed(h) != MPG123_OK) {
    mpg123_delete(h);
    return nullptr;
  }
  return h;
}

}  // namespace

extern "C" ZORV_PLUGIN_EXPORT void InitMP3() {
  if (gStream) mpg123_delete(gStream);
  gStream = openFeed();
}

extern "C" ZORV_PLUGIN_EXPORT void ExitMP3() {
  if (gStream) mpg123_delete(gStream);
  gStream = nullptr;
}

// The format is found on a decoder of its own, so the stream's decoder still starts at the first byte.
extern "C" ZORV_PLUGIN_EXPORT int GetWaveformat(ZorvWaveFormat* format, const unsigned char* chunk, int length) {
  if (format == nullptr || chunk == nullptr || length <= 0) return ZORV_MP3_ERROR;
  mpg123_handle* h = openFeed();
  if (h == nullptr) return ZORV_MP3_ERROR;
  int result = ZORV_MP3_NEED_MORE;
  if (mpg123_feed(h, chunk, static_cast<size_t>(length)) == MPG123_OK) {
    off_t frame = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    int r = mpg123_decode_frame(h, &frame, &audio, &bytes);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (r == MPG123_NEW_FORMAT && mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK) {
      std::memset(format, 0, sizeof *format);
      format->formatTag = 1;
      format->channels = static_cast<uint16_t>(channels);
      format->samplesPerSec = static_cast<uint32_t>(rate);
      format->bitsPerSample = 16;
      format->blockAlign = static_cast<uint16_t>(channels * 2);
      format->avgBytesPerSec = format->samplesPerSec * format->blockAlign;
      result = ZORV_MP3_BLOCK;
    } else if (r != MPG123_NEED_MORE) {
      result = ZORV_MP3_ERROR;
    }
  }
  mpg123_delete(h);
  return result;
}

extern "C" ZORV_PLUGIN_EXPORT int decodeMP3(const unsigned char* input, int length, unsigned char* output,
                                            int capacity, int* written) {
  if (written) *written = 0;
  if (gStream == nullptr || output == nullptr || written == nullptr || capacity <= 0 || length < 0)
    return ZORV_MP3_ERROR;
  if (input != nullptr && length > 0 && mpg123_feed(gStream, input, static_cast<size_t>(length)) != MPG123_OK)
    return ZORV_MP3_ERROR;
  size_t done = 0;
  int r = MPG123_OK;
  // A new format is announced once, before its first samples: ask again for the samples.
  do {
    r = mpg123_read(gStream, output, static_cast<size_t>(capacity), &done);
  } while (r == MPG123_NEW_FORMAT && done == 0);
  *written = static_cast<int>(done);
  if (done > 0) return ZORV_MP3_BLOCK;
  if (r == MPG123_NEED_MORE) return ZORV_MP3_NEED_MORE;
  if (r == MPG123_OK || r == MPG123_DONE) return ZORV_MP3_NEED_MORE;
  return ZORV_MP3_ERROR;
}
