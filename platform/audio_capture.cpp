/*
 * Wraps an audio device so that the samples the mixer produces for it also go to a WAVE file. The
 * opened device gets a callback that first lets the mixer fill the buffer and then appends those
 * frames to the file. Each append rewrites the header's sizes, and captureAudio hands the wrapper
 * to the platform.
 */
#include "platform/audio_capture.h"

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace zorv::platform {

namespace {

constexpr int kRate = 44100;
// The RIFF size field holds 36 + dataBytes in 32 bits, so this limit keeps that sum from wrapping.
constexpr uint32_t kMaxData = 0xFFFFFFFFu - 36;

void put(uint8_t*& p, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
}

void writeHeader(std::FILE* f, uint32_t dataBytes) {
  uint8_t h[44];
  uint8_t* p = h;
  std::memcpy(p, "RIFF", 4), p += 4;
  put(p, 36 + dataBytes, 4);
  std::memcpy(p, "WAVEfmt ", 8), p += 8;
  put(p, 16, 4);
  put(p, 1, 2);  // PCM
  put(p, 2, 2);
  put(p, kRate, 4);
  put(p, kRate * 4, 4);
  put(p, 4, 2);
  put(p, 16, 2);
  std::memcpy(p, "data", 4), p += 4;
  put(p, dataBytes, 4);
  std::fseek(f, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, f);
  // Back to the end, so the next block follows the earlier ones instead of overwriting them.
  std::fseek(f, 0, SEEK_END);
}

}  // namespace

std::unique_ptr<AudioCapture> AudioCapture::create(AudioDevice& device, const std::string& path, std::string* why) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    if (why) *why = "cannot create the audio capture " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  writeHeader(f, 0);
  std::fflush(f);
  return std::unique_ptr<AudioCapture>(new AudioCapture(device, f));
}

AudioCapture::~AudioCapture() {
  // The device goes first because its callback writes to file_ through this object.
  close();
  std::fclose(file_);
}

bool AudioCapture::open(Pull pull) {
  return device_.open([this, pull = std::move(pull)](int16_t* out, int frames) {
    pull(out, frames);
    append(out, frames);
  });
}

void AudioCapture::close() { device_.close(); }

void AudioCapture::append(const int16_t* samples, int frames) {
  size_t bytes = static_cast<size_t>(frames) * 4;
  // A block that does not fit is dropped whole, and the header keeps describing what was written.
  if (dataBytes_ + bytes > kMaxData) return;  // a WAVE file holds no more
  // Samples are little-endian in the file; this machine is too.
  std::fwrite(samples, 1, bytes, file_);
  dataBytes_ += bytes;
  writeHeader(file_, static_cast<uint32_t>(dataBytes_));
  std::fflush(file_);
}

bool Platform::captureAudio(const std::string& path, std::string* why) {
  std::unique_ptr<AudioCapture> capture = AudioCapture::create(device(), path, why);
  if (!capture) return false;
  capture_ = std::move(capture);
  return true;
}

}  // namespace zorv::platform
