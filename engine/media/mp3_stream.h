// One MP3 stream: a worker thread feeds the decoder plug-in the file in 2048-byte chunks and keeps four
// rotating 8192-byte buffers queued; the mixer's MP3 voice plays the queued buffers in order and hands
// each finished one back to the worker for refilling. The engine thread only starts and stops it.
//
// The three sides share only atomics: `outstanding` (buffers queued and not yet played) is changed by
// atomic increment and decrement, `stopRequest` and `streaming` are single flags, and each buffer's
// queue number says whether it is queued and in which order it plays.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/mixer.h"
#include "zorvel/plugin.h"

namespace zorv::engine {

constexpr int kMp3Chunk = 2048;
constexpr int kMp3Block = 8192;
constexpr int kMp3Buffers = 4;

class Mp3Stream : public std::enable_shared_from_this<Mp3Stream> {
 public:
  // Starts the worker on the file at `path` with the decoder in `library` (its "decodeMP3" is
  // `decode`; the other three entry points are looked up by the worker at each pass). With
  // `waitForData` the voice waits for the worker instead of playing silence when a buffer is late:
  // on virtual time, where the capture must not depend on how fast the machine decodes.
  static std::shared_ptr<Mp3Stream> start(void* library, ZorvDecodeMP3 decode, std::string path, bool loop,
                                          bool waitForData);
  ~Mp3Stream();

  // What the mixer's MP3 voice plays.
  std::unique_ptr<SoundSource> voice();
  // Asks the worker to end and waits for it up to `ms` milliseconds; true when it ended in time.
  bool stop(int ms);
  bool ended() const { return ended_.load(); }

 private:
  friend class Mp3Voice;
  struct Buffer {
    std::array<uint8_t, kMp3Block> data{};
    int length = 0;
    std::atomic<uint64_t> queued{0};  // 0: free; else the queue number plus one
  };

  Mp3Stream() = default;
  void run();
  bool pass();
  bool fillChunk();
  void queue(Buffer& b, int length);
  bool refill(Buffer& b);
  void wakeWorker();

  // Set before the worker starts.
  void* library_ = nullptr;
  ZorvDecodeMP3 decode_ = nullptr;
  std::string path_;
  bool loop_ = false;
  bool waitForData_ = false;

  std::atomic<int> stopRequest_{0};
  std::atomic<int> streaming_{0};
  std::atomic<int> outstanding_{0};
  std::atomic<bool> ended_{false};
  std::atomic<uint32_t> wake_{0};
  std::atomic<int> rate_{0}, channels_{0};
  std::array<Buffer, kMp3Buffers> buffers_;

  // The worker's own.
  std::vector<uint8_t> image_;
  size_t readAt_ = 0;
  std::array<uint8_t, kMp3Chunk> chunk_{};
  int chunkLength_ = 0;
  std::array<uint8_t, kMp3Block> block_{};
  uint64_t nextNumber_ = 0;
  int emptyBlocks_ = 0;
  int blockAlign_ = 4;
};

}  // namespace zorv::engine
