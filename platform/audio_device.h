#pragma once

#include <cstdint>
#include <functional>

namespace zorv::platform {

// One sound output, pulled by the program's software mixer. The real device calls `pull` on its audio
// thread; the headless device calls it on the program's thread as virtual time passes, so mixing runs
// the same code deterministically (its samples go nowhere).
class AudioDevice {
 public:
  // Fills `frames` interleaved stereo frames of signed 16-bit samples.
  using Pull = std::function<void(int16_t* out, int frames)>;
  virtual ~AudioDevice() = default;
  // Opens the output at 44100 Hz stereo. False when there is no sound device (the program goes on silent).
  virtual bool open(Pull pull) = 0;
  virtual void close() = 0;
  virtual int sampleRate() const { return 44100; }
};

}  // namespace zorv::platform
