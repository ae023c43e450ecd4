#include "engine/media/mp3_stream.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "common/byte_io.h"

namespace zorv::engine {

namespace {

// A decoder that keeps answering with empty blocks is taken to have ended its input.
constexpr int kMaxEmptyBlocks = 64;
constexpr size_t kMaxFileBytes = size_t{512} << 20;

template <class F>
F lookUp(void* library, const char* name) {
  return reinterpret_cast<F>(library ? dlsym(library, name) : nullptr);
}

}  // namespace

class Mp3Voice final : public SoundSource {
 public:
  explicit Mp3Voice(std::shared_ptr<Mp3Stream> s) : s_(std::move(s)) {}
  int rate() const override {
    // On virtual time the stream's start waits for the worker to find the format, as every buffer does.
    while (s_->waitForData_ && s_->rate_.load() == 0 && !s_->ended_.load()) std::this_thread::yield();
    return s_->rate_.load();
  }
  int channels() const override { return s_->channels_.load(); }
  int read(int16_t* out, int frames) override {
    int done = 0;
    int channels = this->channels();
    int frameBytes = channels * 2;
    while (done < frames) {
      Mp3Stream::Buffer* b = next();
      if (b == nullptr) {
        if (s_->ended_.load() || s_->stopRequest_.load() || !s_->waitForData_) break;
        std::this_thread::yield();  // the worker is decoding the next buffer
        continue;
      }
      int frameCount = std::min(frames - done, (b->length - offset_) / frameBytes);
      std::memcpy(out + done * channels, b->data.data() + offset_, static_cast<size_t>(frameCount) * frameBytes);
      done += frameCount;
      offset_ += frameCount * frameBytes;
      if (offset_ + frameBytes > b->length) {
        // Played: the buffer goes back to the worker.
        offset_ = 0;
        ++number_;
        b->queued.store(0, std::memory_order_release);
        s_->outstanding_.fetch_sub(1);
        s_->wakeWorker();
      }
    }
    return done;
  }
  bool finished() const override { return s_->ended_.load() && next() == nullptr; }
  bool rewind() override { return false; }  // the worker loops the stream itself

 private:
  // The buffer that plays next, when the worker has queued it.
  Mp3Stream::Buffer* next() const {
    for (Mp3Stream::Buffer& b : s_->buffers_)
      if (b.queued.load(std::memory_order_acquire) == number_ + 1) return &b;
    return nullptr;
  }
  std::shared_ptr<Mp3Stream> s_;
  uint64_t number_ = 0;
  int offset_ = 0;
};

std::shared_ptr<Mp3Stream> Mp3Stream::start(void* library, ZorvDecodeMP3 decode, std::string path, bool loop,
                                             bool waitForData) {
  std::shared_ptr<Mp3Stream> s(new Mp3Stream);
  s->library_ = library;
  s->decode_ = decode;
  s->path_ = std::move(path);
  s->loop_ = loop;
  s->waitForData_ = waitForData;
  // The thread holds the stream too, so a worker that outlives the stop's wait still has it.
  std::thread([s] { s->run(); }).detach();
  return s;
}

Mp3Stream::~Mp3Stream() = default;

std::unique_ptr<SoundSource> Mp3Stream::voice() { return std::make_unique<Mp3Voice>(shared_from_this()); }

void Mp3Stream::wakeWorker() {
  wake_.fetch_add(1);
  wake_.notify_all();
}

bool Mp3Stream::stop(int ms) {
  stopRequest_.store(1);
  wakeWorker();
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!ended_.load()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void Mp3Stream::run() {
  while (pass() && !stopRequest_.load() && loop_) {
  }
  ended_.store(true);
  wakeWorker();
}

bool Mp3Stream::fillChunk() {
  size_t n = std::min<size_t>(kMp3Chunk, image_.size() - readAt_);
  if (n > 0) std::memcpy(chunk_.data(), image_.data() + readAt_, n);
  readAt_ += n;
  chunkLength_ = static_cast<int>(n);
  return n > 0;
}

void Mp3Stream::queue(Buffer& b, int length) {
  // A decoder's length is not trusted: it is cut to the buffer and to whole frames.
  length = std::clamp(length, 0, kMp3Block);
  length -= length % blockAlign_;
  std::memcpy(b.data.data(), block_.data(), static_cast<size_t>(length));
  b.length = length;
  emptyBlocks_ = length == 0 ? emptyBlocks_ + 1 : 0;
  outstanding_.fetch_add(1);
  b.queued.store(++nextNumber_, std::memory_order_release);
}

// One refill: more compressed input until the decoder gives a block. False when the input has run out
// (or the decoder failed), which ends the stream's data.
bool Mp3Stream::refill(Buffer& b) {
  int length = 0;
  int r = decode_(nullptr, 0, block_.data(), kMp3Block, &length);
  while (r == ZORV_MP3_NEED_MORE) {
    if (stopRequest_.load()) return false;
    if (!fillChunk()) return false;
    r = decode_(chunk_.data(), chunkLength_, block_.data(), kMp3Block, &length);
  }
  if (r != ZORV_MP3_BLOCK || emptyBlocks_ >= kMaxEmptyBlocks) return false;
  if (!stopRequest_.load()) queue(b, length);
  return true;
}

bool Mp3Stream::pass() {
  auto init = lookUp<ZorvInitMP3>(library_, "InitMP3");
  auto getFormat = lookUp<ZorvGetWaveformat>(library_, "GetWaveformat");
  auto exit = lookUp<ZorvExitMP3>(library_, "ExitMP3");
  if (!init || !getFormat || !exit || !decode_) return false;
  init();
  std::string why;
  auto bytes = readFile(path_, &why);
  if (!bytes || bytes->size() > kMaxFileBytes) {
    exit();
    return false;
  }
  image_ = std::move(*bytes);
  readAt_ = 0;
  outstanding_.store(0);
  emptyBlocks_ = 0;
  fillChunk();
  // The format is read from the first chunk; a decoder that needs more (a long tag first) gets a
  // longer start of the file.
  ZorvWaveFormat format{};
  int r = ZORV_MP3_NEED_MORE;
  for (size_t n = kMp3Chunk; r == ZORV_MP3_NEED_MORE && chunkLength_ > 0; n *= 2) {
    size_t len = std::min(n, image_.size());
    r = getFormat(&format, image_.data(), static_cast<int>(len));
    if (len == image_.size()) break;
  }
  bool usable = r == ZORV_MP3_BLOCK && (format.channels == 1 || format.channels == 2) && format.bitsPerSample == 16 &&
                format.samplesPerSec >= 1000 && format.samplesPerSec <= 384000;
  if (!usable) {
    exit();
    image_.clear();
    return false;
  }
  blockAlign_ = format.channels * 2;
  channels_.store(format.channels);
  rate_.store(static_cast<int>(format.samplesPerSec));

  // Prime: decode until all four buffers are queued.
  int primed = 0;
  bool more = true;
  while (!stopRequest_.load() && chunkLength_ > 0 && primed < kMp3Buffers && more) {
    int length = 0;
    r = decode_(chunk_.data(), chunkLength_, block_.data(), kMp3Block, &length);
    while (r == ZORV_MP3_BLOCK && !stopRequest_.load()) {
      queue(buffers_[primed++], length);
      if (primed == kMp3Buffers || emptyBlocks_ >= kMaxEmptyBlocks) break;
      r = decode_(nullptr, 0, block_.data(), kMp3Block, &length);
    }
    if (r != ZORV_MP3_BLOCK && r != ZORV_MP3_NEED_MORE) more = false;  // a decoder error ends the data
    if (primed < kMp3Buffers && more) fillChunk();
  }

  // Drain: refill each buffer the voice hands back while data remains, until every queued one played.
  streaming_.store(more && emptyBlocks_ < kMaxEmptyBlocks ? 1 : 0);
  while (!stopRequest_.load() && (streaming_.load() || outstanding_.load() != 0)) {
    uint32_t seen = wake_.load();
    bool worked = false;
    for (Buffer& b : buffers_) {
      if (!streaming_.load() || stopRequest_.load()) break;
      if (b.queued.load(std::memory_order_acquire) != 0) continue;
      if (!refill(b)) streaming_.store(0);
      worked = true;
    }
    if (!worked) wake_.wait(seen);
  }
  exit();
  image_.clear();
  image_.shrink_to_fit();
  return true;
}

}  // namespace zorv::engine
