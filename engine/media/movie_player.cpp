#include "engine/media/movie_player.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/core/message_pump.h"
#include "engine/media/mixer.h"
#include "engine/media/movie_file.h"
#include "engine/media/sound_player.h"

namespace zorv::engine {

namespace {

// The loop looks at the clicks and the clock at least this often, so a click ends a movie within one
// frame at any frame rate.
constexpr int64_t kLongestStepMs = 10;
// A sound track may outlast the picture by this much; longer, and the device is taken to be silent.
constexpr int64_t kSoundTailMs = 2000;

constexpr const char* kFailureTitles[] = {"AVI Error 1", "AVI Error 2", "AVI Error 3"};

void note(Engine& e, std::string_view name, const char* how) { e.platform.transcript().noteSjis("movie", {name, how}); }

void present(Engine& e, const MovieFile& movie) {
  e.platform.window().presentTopDown32(movie.picture(), MovieFile::kWidth, MovieFile::kHeight,
                                       {0, 0, MovieFile::kWidth, MovieFile::kHeight}, 0, 0, 1);
}

// Closes the movie however the loop is left, the program's end included.
struct OpenMovie {
  Engine& e;
  ~OpenMovie() { stopMovie(e); }
};

}  // namespace

void playMovie(Engine& e, std::string_view name, bool clickEnds) {
  if (e.reader.warping) return;  // a movie on a warp's way is passed over unseen
  MediaState& m = e.media;
  stopMovie(e);
  startMedia(e);
  OpenMovie open{e};
  std::optional<std::string> path = findMediaFile(e, name, m.movieTemp);
  if (!path) {
    note(e, name, "error");
    cannotOpenMedia(e, name);
  }
  MovieFile::Failure why;
  std::unique_ptr<MovieFile> movie = MovieFile::open(*path, &why);
  if (!movie) {
    note(e, name, "error");
    errorBox(e, kFailureTitles[static_cast<int>(why.stage)], why.text);
  }
  m.movie = std::move(movie);
  MovieFile& film = *m.movie;
  std::unique_ptr<SoundSource> sound = film.sound();
  const bool withSound = sound && m.mixer;
  if (withSound) m.mixer->play(VoiceKind::Movie, std::move(sound), false);
  m.moviePlaying = true;
  e.reader.clicked = false;

  platform::Clock& clock = e.platform.clock();
  const uint32_t start = clock.now();
  const char* how = "played";
  int64_t pictureEnd = -1;  // when the last frame's time was over
  for (;;) {
    while (pumpOneMessage(e)) {
    }
    if (clickEnds && e.reader.clicked) {
      how = "clicked";
      break;
    }
    const int64_t t = static_cast<uint32_t>(clock.now() - start);
    if (film.advanceTo(t)) present(e, film);
    if (film.pictureEnded(t)) {
      if (pictureEnd < 0) pictureEnd = t;
      if (!withSound || !m.mixer->sounding(VoiceKind::Movie) || t - pictureEnd > kSoundTailMs) break;
    }
    clock.sleep(static_cast<uint32_t>(std::clamp<int64_t>(film.untilNextFrame(t), 1, kLongestStepMs)));
  }
  note(e, name, how);
  e.reader.clicked = false;
}

void stopMovie(Engine& e) {
  MediaState& m = e.media;
  if (m.mixer) m.mixer->stop(VoiceKind::Movie);
  const bool wasShown = m.moviePlaying;
  m.movie.reset();
  m.moviePlaying = false;
  m.movieTemp.remove();
  if (wasShown) invalidate(e);
}

}  // namespace zorv::engine
