/*
 * Hands out interleaved 16-bit frames on demand, from samples already decoded in memory or from a
 * file libsndfile decodes piece by piece. The two factory functions at the end build the sources,
 * passing MP3 paths on to another one. Each source keeps its own position, which read advances and
 * rewind resets.
 */
#include "engine/media/sound_sources.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/sjis.h"
#include "engine/media/mp3_file_source.h"

namespace zorv::engine {

namespace {

class MemorySource final : public SoundSource {
 public:
  explicit MemorySource(std::shared_ptr<const Pcm> pcm) : pcm_(std::move(pcm)) {}
  int rate() const override { return pcm_->rate; }
  int channels() const override { return pcm_->channels; }
  int read(int16_t* out, int frames) override {
    size_t n = std::min(static_cast<size_t>(frames), pcm_->frames() - at_);
    if (n == 0) return 0;
    std::memcpy(out, pcm_->samples.data() + at_ * pcm_->channels, n * pcm_->channels * sizeof(int16_t));
    at_ += n;
    return static_cast<int>(n);
  }
  bool finished() const override { return at_ >= pcm_->frames(); }
  bool rewind() override {
    at_ = 0;
    return pcm_->frames() > 0;
  }

 private:
  std::shared_ptr<const Pcm> pcm_;
  // Counted in frames, not samples: in stereo, frame 10 begins at sample 20. It never passes
  // pcm_->frames(), so the subtraction in read cannot wrap.
  size_t at_ = 0;
};

class FileSource final : public SoundSource {
 public:
  FileSource(RegularFile from, SNDFILE* file, const SF_INFO& info) : from_(std::move(from)), file_(file), info_(info) {
    buffer_.resize(1024 * static_cast<size_t>(info.channels));
  }
  ~FileSource() override { sf_close(file_); }
  int rate() const override { return info_.samplerate; }
  int channels() const override { return std::min(info_.channels, 2); }
  int read(int16_t* out, int frames) override {
    if (ended_) return 0;
    // buffer_ holds 1024 frames, so a larger request is answered short; only a read that gets
    // nothing sets ended_.
    frames = std::min(frames, 1024);
    sf_count_t got = sf_readf_short(file_, buffer_.data(), frames);
    if (got <= 0) {
      ended_ = true;
      return 0;
    }
    // Channels past the second are dropped: with six, frame 1 goes from buffer_[6] and [7] to
    // out[2] and [3].
    int keep = channels();
    for (sf_count_t f = 0; f < got; ++f)
      for (int c = 0; c < keep; ++c) out[f * keep + c] = buffer_[f * info_.channels + c];
    return static_cast<int>(got);
  }
  bool finished() const override { return ended_; }
  bool rewind() override {
    // sf_seek returns the new position, or -1 on failure, which leaves the source ended.
    ended_ = sf_seek(file_, 0, SEEK_SET) != 0;
    return !ended_;
  }

 private:
  RegularFile from_;  // closed after file_
  SNDFILE* file_;
  SF_INFO info_;
  std::vector<int16_t> buffer_;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<SoundSource> memorySource(std::shared_ptr<const Pcm> pcm) {
  return std::make_unique<MemorySource>(std::move(pcm));
}

std::unique_ptr<SoundSource> fileSource(const std::string& path, RegularFile file) {
  if (path.size() > 4 && asciiLower(path.substr(path.size() - 4), false) == ".mp3") return mp3FileSource(path);
  SF_INFO info{};
  // SF_FALSE keeps sf_close from closing the descriptor, which stays with the RegularFile.
  SNDFILE* f = sf_open_fd(file.descriptor(), SFM_READ, &info, SF_FALSE);
  if (f == nullptr) return nullptr;
  if (info.channels < 1 || info.channels > 64 || info.samplerate < 1 || info.samplerate > 384000) {
    sf_close(f);
    return nullptr;
  }
  return std::make_unique<FileSource>(std::move(file), f, info);
}

}  // namespace zorv::engine
