/*
 * Turns a regular MP3 file into a sound the mixer can pull, decoded piece by piece as it is read.
 * The factory checks file and format first and makes a source only when both will do, so a source
 * starts with a known rate and one or two channels. From then on the source owns descriptor and
 * decoder, and ended_ alone tells whether more sound may come.
 */
#include "engine/media/mp3_file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plugins/mp3dec/quiet_decoder.h"

namespace zorv::engine {

namespace {

class Mp3FileSource final : public SoundSource {
 public:
  Mp3FileSource(mpg123_handle* h, int fd, long rate, int channels) : h_(h), fd_(fd), rate_(rate), channels_(channels) {}
  ~Mp3FileSource() override {
    // mpg123_close leaves a descriptor taken by mpg123_open_fd open, so it is closed here, after
    // the decoder that reads from it is gone.
    mpg123_close(h_);
    mpg123_delete(h_);
    ::close(fd_);
  }
  Mp3FileSource(const Mp3FileSource&) = delete;
  Mp3FileSource& operator=(const Mp3FileSource&) = delete;

  int rate() const override { return static_cast<int>(rate_); }
  int channels() const override { return channels_; }
  int read(int16_t* out, int frames) override {
    if (ended_) return 0;
    const size_t frameBytes = static_cast<size_t>(channels_) * sizeof(int16_t);
    size_t done = 0;
    // The decoder counts bytes, the mixer frames: 512 stereo frames ask for 2048 bytes, and 1000
    // bytes decoded are returned as 250 frames.
    int r = mpg123_read(h_, reinterpret_cast<unsigned char*>(out), static_cast<size_t>(frames) * frameBytes, &done);
    // A change of format part-way (rare in ripped tracks) is played on at the first format's rate.
    if (r != MPG123_OK && r != MPG123_NEW_FORMAT && done == 0) ended_ = true;
    return static_cast<int>(done / frameBytes);
  }
  bool finished() const override { return ended_; }
  bool rewind() override {
    // A seek that works clears ended_, so a track that ran out can be read again; a failed one
    // ends it.
    ended_ = mpg123_seek(h_, 0, SEEK_SET) < 0;
    return !ended_;
  }

 private:
  mpg123_handle* h_;
  int fd_;
  long rate_;
  int channels_;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<SoundSource> mp3FileSource(const std::string& path) {
  // Opened without waiting (a FIFO would wait for a writer), and read only when it is a regular file.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // Setting the flags to 0 drops O_NONBLOCK again once the file is known to be regular.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  mpg123_handle* h = newQuietDecoder();
  if (h == nullptr) {
    ::close(fd);
    return nullptr;
  }
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_open_fd(h, fd) != MPG123_OK || mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK ||
      rate < 1 || channels < 1 || channels > 2) {
    mpg123_delete(h);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<Mp3FileSource>(h, fd, rate, channels);
}

}  // namespace zorv::engine
