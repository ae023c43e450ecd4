// --audio-out: everything the program's mixer produces also goes to a WAVE file, 44100 Hz, 16-bit
// stereo. On the headless backend the mixer is pulled one frame per 1/44100 s of virtual time, so a
// capture is exact and the same on every run. The file's header is brought up to date after every
// block, so a run that ends abruptly still leaves a playable file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/audio_device.h"

namespace zorv::platform {

class AudioCapture final : public AudioDevice {
 public:
  // Nothing plus a reason when the file cannot be created.
  static std::unique_ptr<AudioCapture> create(AudioDevice& device, const std::string& path, std::string* why);
  ~AudioCapture() override;

  bool open(Pull pull) override;
  void close() override;
  int sampleRate() const override { return device_.sampleRate(); }

 private:
  AudioCapture(AudioDevice& device, std::FILE* file) : device_(device), file_(file) {}
  void append(const int16_t* samples, int frames);

  AudioDevice& device_;
  std::FILE* file_;
  uint64_t dataBytes_ = 0;
};

}  // namespace zorv::platform
