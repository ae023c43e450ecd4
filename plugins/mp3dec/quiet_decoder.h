// The libmpg123 decoder both MP3 readers use (the shipped decoder plug-in, and the engine's reader of
// MP3 CD tracks): quiet about the damaged frames it passes over, and giving 16-bit signed samples at
// the stream's own rate and channel count. Header-only, so that the plug-in links nothing of the
// engine's.
#pragma once

#include <mpg123.h>

#include <cstddef>

namespace zorv {

// A new decoder set up so; null when the library cannot make one.
inline mpg123_handle* newQuietDecoder() {
  static const bool ready = mpg123_init() == MPG123_OK;
  if (!ready) return nullptr;
  mpg123_handle* h = mpg123_new(nullptr, nullptr);
  if (h == nullptr) return nullptr;
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  mpg123_format_none(h);
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i) mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  return h;
}

}  // namespace zorv
