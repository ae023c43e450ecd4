/*
 * Plays sound by letting SDL ask for samples: open() stores the pull function and starts the
 * device, and SDL's audio thread then calls it for each buffer until close(). Since that thread
 * reads pull_, it is set before the device opens and cleared after the device has closed.
 */
#include "platform/sdl/sdl_audio.h"

#include <cstdio>

#include <SDL.h>

namespace zorv::platform {

namespace {

constexpr int kRate = 44100;
constexpr Uint16 kBufferFrames = 1024;  // about 23 ms: short enough for click sounds to feel immediate

class SdlAudioDevice final : public AudioDevice {
 public:
  ~SdlAudioDevice() override { close(); }

  bool open(Pull pull) override {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "zorvel: no sound output: %s\n", SDL_GetError());
      return false;
    }
    pull_ = std::move(pull);
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts when the hardware wants another format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      std::fprintf(stderr, "zorvel: no sound output: %s\n", SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      pull_ = nullptr;
      return false;
    }
    // SDL opens devices paused; no callback comes before this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void close() override {
    // Leaving early when nothing is open keeps each subsystem quit paired with a successful init.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // returns after the last callback has finished
    device_ = 0;
    pull_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int sampleRate() const override { return kRate; }

 private:
  static void callback(void* self, Uint8* stream, int bytes) {
    auto* d = static_cast<SdlAudioDevice*>(self);
    // A frame is two 16-bit samples, 4 bytes, so 4096 bytes ask for 1024 frames.
    d->pull_(reinterpret_cast<int16_t*>(stream), bytes / 4);
  }

  SDL_AudioDeviceID device_ = 0;
  Pull pull_;
};

}  // namespace

std::unique_ptr<AudioDevice> createSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace zorv::platform
