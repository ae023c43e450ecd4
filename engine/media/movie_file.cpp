#include "engine/media/movie_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/regular_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "common/regular_file.h"

namespace zorv::engine {

namespace {

constexpr int64_t kDefaultFrameMs = 40;  // a stream that states no rate: 25 frames a second
constexpr int kLargestSide = 8192;      // a larger picture is refused rather than scaled

// The demuxers of files that hold their movie themselves. Playlists, concatenation lists, image
// sequences and the like are refused: they name other files (any file of the machine, by its
// absolute path) or other protocols, and a game's movie is one local file of its folder.
constexpr const char* kMovieFormats =
    "avi,mov,matroska,mpeg,mpegts,mpegvideo,m4v,h264,hevc,asf,flv,ogg,ivf,nut,rm,smk,bink,dv,mjpeg,wav,mp3";

std::string ffmpegText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg's messages go to stderr as lines of ours, its errors only: its warnings (a pixel format it
// calls deprecated, a damaged packet it passes over) are not the reader's business.
void logLine(void* object, int level, const char* format, va_list args) {
  if (level > AV_LOG_ERROR) return;
  char line[1024];
  int prefix = 1;
  av_log_format_line2(object, level, format, args, line, sizeof line, &prefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty()) std::fprintf(stderr, "zorvel: movie: %s\n", text.c_str());
}

// The demuxer FFmpeg takes the file for when it is not one of kMovieFormats; empty otherwise.
std::string refusedFormat(const std::string& path) {
  std::optional<RegularFile> f = RegularFile::open(path, kNoSizeLimit);
  if (!f) return {};
  std::vector<uint8_t> head(4096 + AVPROBE_PADDING_SIZE, 0);
  long n = f->read(std::span<uint8_t>(head.data(), 4096));
  if (n <= 0) return {};
  AVProbeData probe{};
  probe.filename = path.c_str();
  probe.buf = head.data();
  probe.buf_size = static_cast<int>(n);
  const AVInputFormat* format = av_probe_input_format(&probe, 1);
  if (format == nullptr || av_match_list(format->name, kMovieFormats, ',') > 0) return {};
  return format->name;
}

struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleCloser {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct ResampleCloser {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameCloser>;
using Packet = std::unique_ptr<AVPacket, PacketCloser>;

// One stream of a file and its decoder, fed packet by packet until the file ends or breaks off.
struct StreamReader {
  Format format;
  int stream = -1;
  Codec codec;
  Packet packet{av_packet_alloc()};
  Frame frame{av_frame_alloc()};
  bool flushed = false;  // the decoder was told the stream ended
  bool ended = false;    // and has given its last frame

  // Opens the best stream of `type`; false with FFmpeg's error code in `code`.
  bool open(const std::string& path, AVMediaType type, int& code, bool& openFailed) {
    AVFormatContext* raw = nullptr;
    openFailed = true;
    // Local files only, named as files (a name of the game is never taken for a URL), and only
    // demuxers of self-contained movies.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kMovieFormats, 0);
    code = avformat_open_input(&raw, ("file:" + path).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (code < 0) return false;
    format.reset(raw);
    if ((code = avformat_find_stream_info(raw, nullptr)) < 0) return false;
    openFailed = false;
    const AVCodec* decoder = nullptr;
    if ((code = av_find_best_stream(raw, type, -1, -1, &decoder, 0)) < 0) return false;
    stream = code;
    for (unsigned i = 0; i < raw->nb_streams; ++i)
      if (static_cast<int>(i) != stream) raw->streams[i]->discard = AVDISCARD_ALL;
    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec) return (code = AVERROR(ENOMEM)), false;
    if ((code = avcodec_parameters_to_context(codec.get(), raw->streams[stream]->codecpar)) < 0) return false;
    if ((code = avcodec_open2(codec.get(), decoder, nullptr)) < 0) return false;
    return packet && frame ? true : ((code = AVERROR(ENOMEM)), false);
  }

  // The next decoded frame into `frame`; false once there are no more. A packet the decoder refuses
  // is passed over; a read error ends the stream as its end would.
  bool next() {
    while (!ended) {
      int got = avcodec_receive_frame(codec.get(), frame.get());
      if (got == 0) return true;
      if (got != AVERROR(EAGAIN)) {
        ended = true;
        break;
      }
      if (flushed) {
        ended = true;
        break;
      }
      int read = av_read_frame(format.get(), packet.get());
      if (read < 0) {
        avcodec_send_packet(codec.get(), nullptr);
        flushed = true;
        continue;
      }
      if (packet->stream_index == stream) avcodec_send_packet(codec.get(), packet.get());
      av_packet_unref(packet.get());
    }
    return false;
  }
};

// The sound track, decoded as the mixer pulls it and converted to 16-bit stereo at the mixer's rate.
class MovieSound : public SoundSource {
 public:
  explicit MovieSound(StreamReader reader) : in_(std::move(reader)) {}

  bool start() {
    AVCodecContext* c = in_.codec.get();
    AVChannelLayout from{};
    if (c->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&c->ch_layout) == 0)
      av_channel_layout_default(&from, std::max(1, c->ch_layout.nb_channels));
    else
      av_channel_layout_copy(&from, &c->ch_layout);
    AVChannelLayout to = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* raw = nullptr;
    int code = swr_alloc_set_opts2(&raw, &to, AV_SAMPLE_FMT_S16, Mixer::kRate, &from, c->sample_fmt, c->sample_rate, 0,
                                   nullptr);
    av_channel_layout_uninit(&from);
    resample_.reset(raw);
    return code >= 0 && raw && c->sample_rate > 0 && swr_init(raw) >= 0;
  }

  int rate() const override { return Mixer::kRate; }
  int channels() const override { return 2; }
  bool finished() const override { return drained_ && at_ >= pcm_.size(); }
  bool rewind() override { return false; }

  int read(int16_t* out, int frames) override {
    int given = 0;
    while (given < frames) {
      if (at_ >= pcm_.size() && !refill()) break;
      int n = std::min<int>(frames - given, static_cast<int>((pcm_.size() - at_) / 2));
      std::memcpy(out + given * 2, pcm_.data() + at_, static_cast<size_t>(n) * 4);
      at_ += static_cast<size_t>(n) * 2;
      given += n;
    }
    return given;
  }

 private:
  bool refill() {
    pcm_.clear();
    at_ = 0;
    while (pcm_.empty() && !drained_) {
      const bool more = in_.next();
      const AVFrame* f = more ? in_.frame.get() : nullptr;
      int room = swr_get_out_samples(resample_.get(), f ? f->nb_samples : 0);
      if (room <= 0) {
        if (!more) drained_ = true;
        continue;
      }
      pcm_.resize(static_cast<size_t>(room) * 2);
      uint8_t* dst = reinterpret_cast<uint8_t*>(pcm_.data());
      int made = swr_convert(resample_.get(), &dst, room, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                             f ? f->nb_samples : 0);
      pcm_.resize(static_cast<size_t>(std::max(made, 0)) * 2);
      if (!more) drained_ = true;
    }
    return !pcm_.empty();
  }

  StreamReader in_;
  std::unique_ptr<SwrContext, ResampleCloser> resample_;
  std::vector<int16_t> pcm_;
  size_t at_ = 0;
  bool drained_ = false;
};

}  // namespace

struct MovieFile::Impl {
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  std::optional<RegularFile> file;  // the movie, open while its streams are (closed after them)
  std::string path;                 // the name FFmpeg opens: the open file itself
  StreamReader video;
  std::unique_ptr<SwsContext, ScaleCloser> scale;
  int sourceW = 0, sourceH = 0, sourceFormat = -1;
  Rect target;
  int64_t frameMs = kDefaultFrameMs;
  AVRational timeBase{1, 1000};
  int64_t origin = AV_NOPTS_VALUE;  // the first frame's time stamp: the movie's 0
  bool pending = false;             // `video.frame` holds a decoded frame not shown yet
  int64_t pendingMs = 0;
  int64_t shownMs = -1;             // the time of the frame on the picture; -1: none yet
  int64_t guessMs = 0;              // the next frame's time when a frame carries no time stamp
  bool rescaled = true;             // the picture's layout changed: its bars are cleared again

  // The source's picture scaled to fit 640x480 without stretching it (its pixel aspect counted).
  bool prepareScale(const AVFrame& f) {
    if (scale && f.width == sourceW && f.height == sourceH && f.format == sourceFormat) return true;
    return makeScale(f.width, f.height, f.format, f.sample_aspect_ratio);
  }

  bool makeScale(int w, int h, int format, AVRational aspect) {
    scale.reset();
    if (w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide || format < 0) return false;
    double shown = static_cast<double>(w) * (aspect.num > 0 && aspect.den > 0 ? av_q2d(aspect) : 1.0);
    double fit = std::min(kWidth / shown, static_cast<double>(kHeight) / h);
    target.w = std::clamp(static_cast<int>(shown * fit + 0.5), 2, kWidth);
    target.h = std::clamp(static_cast<int>(h * fit + 0.5), 2, kHeight);
    target.x = (kWidth - target.w) / 2;
    target.y = (kHeight - target.h) / 2;
    scale.reset(sws_getContext(w, h, static_cast<AVPixelFormat>(format), target.w, target.h, AV_PIX_FMT_BGR0,
                               SWS_BICUBIC, nullptr, nullptr, nullptr));
    sourceW = w;
    sourceH = h;
    sourceFormat = format;
    rescaled = true;
    return scale != nullptr;
  }

  int64_t timeOf(const AVFrame& f) {
    int64_t ts = f.best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) return guessMs;
    if (origin == AV_NOPTS_VALUE) origin = ts;
    return av_rescale_q(ts - origin, timeBase, AVRational{1, 1000});
  }
};

std::unique_ptr<MovieFile> MovieFile::open(const std::string& path, Failure* why) {
  auto fail = [&](MovieFailure stage, std::string text) {
    if (why) *why = {stage, std::move(text)};
    return nullptr;
  };
  av_log_set_level(AV_LOG_ERROR);
  av_log_set_callback(logLine);
  std::unique_ptr<MovieFile> m(new MovieFile);
  m->impl_ = std::make_unique<Impl>();
  Impl& v = *m->impl_;
  // FFmpeg opens the file by name, and the open of a FIFO would block: the file is opened here, only
  // when it is a regular file, and FFmpeg is given that open file's own name.
  std::string reason;
  std::optional<RegularFile> file = RegularFile::open(path, kNoSizeLimit, &reason);
  if (!file) return fail(MovieFailure::Open, reason);
  v.file.emplace(std::move(*file));
  v.path = "/proc/self/fd/" + std::to_string(v.file->descriptor());
  int code = 0;
  bool openFailed = false;
  if (!v.video.open(v.path, AVMEDIA_TYPE_VIDEO, code, openFailed)) {
    if (std::string kind = refusedFormat(path); !kind.empty())
      return fail(MovieFailure::Open, "a " + kind + " file names other files and is not played as a movie");
    return fail(openFailed ? MovieFailure::Open : MovieFailure::Picture, ffmpegText(code));
  }
  AVStream* st = v.video.format->streams[v.video.stream];
  v.timeBase = st->time_base;
  AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
  if (rate.num > 0 && rate.den > 0) v.frameMs = std::clamp<int64_t>(av_rescale(1000, rate.den, rate.num), 1, 1000);
  const AVCodecContext* c = v.video.codec.get();
  if (!v.makeScale(c->width, c->height, c->pix_fmt, c->sample_aspect_ratio)) return fail(MovieFailure::Scale, ffmpegText(AVERROR(EINVAL)));
  m->picture_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  return m;
}

MovieFile::~MovieFile() = default;

bool MovieFile::advanceTo(int64_t ms) {
  Impl& v = *impl_;
  bool changed = false;
  for (;;) {
    if (!v.pending) {
      if (!v.video.next()) break;
      v.pending = true;
      v.pendingMs = v.timeOf(*v.video.frame);
      v.guessMs = v.pendingMs + v.frameMs;
    }
    // Frames whose time stamps run backwards are shown at once, in the order they came.
    if (v.pendingMs > ms && v.pendingMs > v.shownMs) break;
    AVFrame& f = *v.video.frame;
    if (v.prepareScale(f)) {
      if (v.rescaled) std::fill(picture_.begin(), picture_.end(), 0u);
      v.rescaled = false;
      uint8_t* dst = reinterpret_cast<uint8_t*>(picture_.data() + static_cast<size_t>(v.target.y) * kWidth + v.target.x);
      int stride = kWidth * 4;
      sws_scale(v.scale.get(), f.data, f.linesize, 0, f.height, &dst, &stride);
      changed = true;
    }
    v.shownMs = std::max(v.shownMs, v.pendingMs);
    v.pending = false;
    av_frame_unref(&f);
  }
  return changed;
}

bool MovieFile::pictureEnded(int64_t ms) const {
  const Impl& v = *impl_;
  return v.video.ended && !v.pending && ms >= v.shownMs + v.frameMs;
}

int64_t MovieFile::untilNextFrame(int64_t ms) const {
  const Impl& v = *impl_;
  if (v.pending) return std::max<int64_t>(0, v.pendingMs - ms);
  return v.frameMs;
}

std::unique_ptr<SoundSource> MovieFile::sound() const {
  StreamReader audio;
  int code = 0;
  bool openFailed = false;
  if (!audio.open(impl_->path, AVMEDIA_TYPE_AUDIO, code, openFailed)) return nullptr;
  auto s = std::make_unique<MovieSound>(std::move(audio));
  if (!s->start()) return nullptr;
  return s;
}

}  // namespace zorv::engine
