// `avi` on the headless backend with movies ffmpeg makes for the test: every codec the games used
// plays to its end with its sound in the audio capture, clicks end only a clickable movie, a damaged
// file plays as far as it goes, failures name FFmpeg's reason, and the window shows the decoder's
// frame of each moment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/core/message_pump.h"
#include "engine/media/movie_player.h"
#include "tests/media/sound_fixtures.h"
#include "tests/support/game_folder.h"
#include "tests/support/program_run.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Movies made once per test program by the ffmpeg command line: `args` are its output options
// (codecs, tags), the input a moving test picture and a 440 Hz tone.
class MovieMaker {
 public:
  std::string make(const std::string& name, const std::string& picture, const std::string& args, bool sound = true) {
    std::string path = dir_ / name;
    if (made_.count(name)) return path;
    std::string command = "ffmpeg -v error -y -f lavfi -i testsrc2=" + picture;
    if (sound) command += " -f lavfi -i sine=frequency=440:sample_rate=22050:duration=1";
    command += " -t 1 " + args + " " + shellQuoted(path);
    if (!runTool("ffmpeg", "ffmpeg", command)) return "";
    made_[name] = true;
    return path;
  }

 private:
  TempFolder dir_{"movies"};
  std::map<std::string, bool> made_;
};

MovieMaker& movies() {
  static MovieMaker maker;
  return maker;
}

constexpr const char* kSmall = "size=160x120:rate=10";
constexpr const char* kFull = "size=640x480:rate=10";

struct Played {
  Outcome out;
  std::vector<std::string> movies;  // the transcript's movie lines
  int32_t elapsed = -1;             // ms the `avi` took (variable %0)
  bool wentOn = false;              // the statement after `avi` ran
  std::vector<int16_t> pcm;         // the audio capture from the start of the run
};

class Movie : public ::testing::Test {
 protected:
  // Made before any test's game folder takes over the temporary folder.
  static void SetUpTestSuite() { movies(); }

  bool add(const std::string& name, const std::string& from) {
    if (from.empty()) return false;
    folder_.write(name, bytesOf(from));
    return true;
  }

  // Runs `avi "NAME",CLICK` timed, with `tape` as the reader's input.
  Played play(const std::string& call, const std::string& tape = "", const std::string& define = "",
              std::function<void(ScriptHarness&)> during = nullptr) {
    fs::create_directories(folder_.tempPath());
    ScriptHarness t(tape.empty() ? "sleep 20000\n" : tape, 1000);
    t.engine().tempFolder = folder_.tempPath() + "/";
    std::string capture = folder_.path() + "/../capture.wav";
    std::string why;
    EXPECT_TRUE(t.platform().captureAudio(capture, &why)) << why;
    if (during) during(t);
    Played p;
    p.out = t.run("*define\n" + define + "\ngame\n*start\nresettimer\n" + call + "\ngettimer %0\nmov %1,1\nend\n");
    p.movies = t.lines("movie");
    p.elapsed = t.num(0);
    p.wentOn = t.num(1) == 1;
    std::vector<uint8_t> wav = bytesOf(capture);
    if (wav.size() > 44) {
      p.pcm.resize((wav.size() - 44) / 2);
      std::memcpy(p.pcm.data(), wav.data() + 44, p.pcm.size() * 2);
    }
    if (during) during(t);
    EXPECT_FALSE(t.engine().media.moviePlaying);
    EXPECT_FALSE(t.engine().media.movie);
    return p;
  }

  static size_t at(double ms) { return static_cast<size_t>(ms * 44.1); }

  GameFolder folder_;
};

TEST_F(Movie, EveryCodecPlaysToItsEndWithItsSound) {
  struct Case {
    const char* name;
    const char* args;
    bool sound;
  } cases[] = {
      {"mjpeg.avi", "-c:v mjpeg -q:v 4 -c:a pcm_s16le", true},
      {"fmp4.avi", "-c:v mpeg4 -vtag FMP4 -c:a adpcm_ms", true},
      {"xvid.avi", "-c:v mpeg4 -vtag XVID -c:a libmp3lame -b:a 64k", true},
      {"cinepak.avi", "-c:v cinepak -c:a pcm_u8", true},
      {"msvideo1.avi", "-c:v msvideo1 -pix_fmt rgb555le -c:a adpcm_ima_wav", true},
      {"raw.avi", "-c:v rawvideo -pix_fmt bgr24", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(add(c.name, movies().make(c.name, kSmall, c.args, c.sound)));
    Played p = play(std::string("avi \"") + c.name + "\",0");
    ASSERT_EQ(p.out.title, "") << p.out.text;
    EXPECT_EQ(p.movies, std::vector<std::string>{std::string(c.name) + "\tplayed"});
    EXPECT_TRUE(p.wentOn);
    // Ten frames of 100 ms; the sound track ends with them.
    EXPECT_GE(p.elapsed, 1000);
    EXPECT_LE(p.elapsed, 1150);
    if (c.sound) {
      // The tone at its own pitch (22050 Hz resampled to the mixer's rate), throughout.
      EXPECT_GT(rms(p.pcm, 0, at(100), at(900)), 1500);
      EXPECT_NEAR(crossings(p.pcm, 1, at(200), at(700)), 220, 3);
    } else {
      EXPECT_EQ(rms(p.pcm, 0, 0, p.pcm.size() / 2), 0);
    }
    EXPECT_EQ(rms(p.pcm, 0, at(p.elapsed + 50), p.pcm.size() / 2), 0) << "sound after the movie ended";
  }
}

TEST_F(Movie, AClickEndsOnlyAClickableMovieWithinOneFrame) {
  ASSERT_TRUE(add("m.avi", movies().make("mjpeg.avi", kSmall, "-c:v mjpeg -q:v 4 -c:a pcm_s16le")));
  const std::string tape = "sleep 300\nclick 20 20\nsleep 20000\n";
  Played clicked = play("avi \"m.avi\",1", tape);
  EXPECT_EQ(clicked.movies, std::vector<std::string>{"m.avi\tclicked"});
  EXPECT_GE(clicked.elapsed, 300);
  EXPECT_LE(clicked.elapsed, 400);
  EXPECT_TRUE(clicked.wentOn);
  EXPECT_EQ(rms(clicked.pcm, 0, at(clicked.elapsed + 30), at(1000)), 0) << "the sound goes on after the click";

  Played kept = play("avi \"m.avi\",0", tape);
  EXPECT_EQ(kept.movies, std::vector<std::string>{"m.avi\tplayed"});
  EXPECT_GE(kept.elapsed, 1000);
}

TEST_F(Movie, ACutOffFilePlaysItsFirstPartAndTheScriptGoesOn) {
  std::string whole = movies().make("mjpeg.avi", kSmall, "-c:v mjpeg -q:v 4 -c:a pcm_s16le");
  ASSERT_FALSE(whole.empty());
  std::vector<uint8_t> bytes = bytesOf(whole);
  bytes.resize(bytes.size() / 2);
  folder_.write("cut.avi", bytes);
  Played p = play("avi \"cut.avi\",0");
  ASSERT_EQ(p.out.title, "") << p.out.text;
  EXPECT_EQ(p.movies, std::vector<std::string>{"cut.avi\tplayed"});
  EXPECT_TRUE(p.wentOn);
  EXPECT_GE(p.elapsed, 200);
  EXPECT_LT(p.elapsed, 1000);
}

TEST_F(Movie, FailuresAreReportedWithTheirReason) {
  folder_.write("garbage.avi", std::string(4096, '\x5a'));
  folder_.write("tone.avi", waveBytes({}, 44100, sine(440, 44100)));
  struct Case {
    const char* name;
    const char* title;
    const char* message;
  } cases[] = {
      {"garbage.avi", "AVI Error 1", "Invalid data found when processing input"},
      {"tone.avi", "AVI Error 2", "Stream not found"},
      {"none.avi", "ロードエラー", "ファイルnone.aviを開けません。"},
      // Lists of other files are no movies: not even a file of the machine named by its full path plays.
      {"playlist.avi", "AVI Error 1", "a hls file names other files and is not played as a movie"},
      {"list.avi", "AVI Error 1", "a concat file names other files and is not played as a movie"},
  };
  const std::string elsewhere = movies().make("elsewhere.avi", kSmall, "-c:v mjpeg");
  ASSERT_FALSE(elsewhere.empty());
  folder_.write("playlist.avi", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + elsewhere + "\n#EXT-X-ENDLIST\n");
  folder_.write("list.avi", "ffconcat version 1.0\nfile '" + elsewhere + "'\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Played p = play(std::string("avi \"") + c.name + "\",1");
    EXPECT_TRUE(p.out.ended);
    EXPECT_EQ(p.out.title, c.title);
    EXPECT_EQ(p.out.message, c.message);
    EXPECT_EQ(p.movies, std::vector<std::string>{std::string(c.name) + "\terror"});
  }
}

// Mean and largest difference of one channel value between the window and an RGB picture.
struct Difference {
  double mean = 0;
  int worst = 0;
};
Difference compare(const platform::ClientImage& shown, const std::vector<uint8_t>& rgb) {
  Difference d;
  double sum = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      uint32_t p = shown.at(x, y);
      const uint8_t* q = rgb.data() + (static_cast<size_t>(y) * 640 + x) * 3;
      for (int k = 0; k < 3; ++k) {
        int diff = std::abs(static_cast<int>((p >> (16 - 8 * k)) & 0xFF) - q[k]);
        sum += diff;
        d.worst = std::max(d.worst, diff);
      }
    }
  d.mean = sum / (640.0 * 480 * 3);
  return d;
}

// The screenshot at a moment is the decoder's own frame of that moment, as ffmpeg's command line
// decodes it: within 1 of 255 per channel on average and 16 at any one pixel (leaving room for
// another colour conversion), and much nearer it than to the frames before and after.
TEST_F(Movie, TheWindowShowsTheFrameOfEachMomentAndThePictureAfterwards) {
  std::string path = movies().make("full.avi", kFull, "-c:v mjpeg -q:v 3 -c:a pcm_s16le");
  ASSERT_TRUE(add("full.avi", path));
  std::map<int, std::vector<uint8_t>> frames;
  for (int n : {4, 5, 6}) {
    std::string out = folder_.path() + "/../frame" + std::to_string(n) + ".rgb";
    ASSERT_TRUE(runTool("ffmpeg", "ffmpeg",
                        "ffmpeg -v error -y -i " + shellQuoted(path) + " -vf 'select=eq(n\\," + std::to_string(n) +
                            ")' -frames:v 1 -pix_fmt rgb24 -f rawvideo " + shellQuoted(out)));
    frames[n] = bytesOf(out);
    ASSERT_EQ(frames[n].size(), 640u * 480 * 3);
  }
  engine::Surface red;
  red.create(640, 480);
  red.fill(0, 0, 640, 480, 0x0000FF);
  folder_.addPicture("red.bmp", red);
  std::optional<platform::ClientImage> during, after;
  play("bg \"red.bmp\",1\navi \"full.avi\",0\nwaittimer 1300", "", "", [&](ScriptHarness& t) {
    if (!t.snapshot(550)) {
      t.snapshotAt(550);  // frame 5 shows from 500 to 600 ms
      t.snapshotAt(1150);
      for (uint32_t ms = 173; ms < 1000; ms += 70) t.snapshotAt(ms);
      // Repaints asked for all along: they must not put the front picture over the movie.
      // Re-armed at 70 ms, so that they fall between the frames.
      t.engine().hooks.timer.push_back([](engine::Engine& e) {
        engine::invalidate(e);
        e.platform.queue().setTimer(engine::kMusicTimer, 70);
      });
      return;
    }
    during = *t.snapshot(550);
    if (t.snapshot(1150)) after = *t.snapshot(1150);
    for (uint32_t ms = 173; ms < 1000; ms += 70)
      EXPECT_NE(t.snapshot(ms) ? t.snapshot(ms)->at(320, 240) & 0xFFFFFF : 0xFF0000u, 0xFF0000u) << ms;
  });
  ASSERT_TRUE(during && after);
  Difference own = compare(*during, frames[5]);
  std::printf("frame 5: mean difference %.3f, largest %d\n", own.mean, own.worst);
  EXPECT_LE(own.mean, 1.0);
  EXPECT_LE(own.worst, 16);
  EXPECT_GT(compare(*during, frames[4]).mean, 4 * own.mean + 1);
  EXPECT_GT(compare(*during, frames[6]).mean, 4 * own.mean + 1);
  EXPECT_EQ(after->at(320, 240), 0xFF0000u) << "the front picture comes back once the movie ends";
}

TEST_F(Movie, AWidePictureKeepsItsAspectBetweenBlackBars) {
  ASSERT_TRUE(add("wide.avi", movies().make("wide.avi", "size=320x120:rate=10", "-c:v rawvideo -pix_fmt bgr24", false)));
  std::optional<platform::ClientImage> shot;
  play("avi \"wide.avi\",0", "", "", [&](ScriptHarness& t) {
    if (!t.snapshot(450)) return t.snapshotAt(450);
    shot = *t.snapshot(450);
  });
  ASSERT_TRUE(shot);
  // 320x120 fills the width at 640x240: 120 black rows above and below.
  for (int y : {0, 119, 360, 479})
    for (int x = 0; x < 640; x += 7) ASSERT_EQ(shot->at(x, y), 0u) << x << "," << y;
  int lit = 0;
  for (int y : {121, 240, 358})
    for (int x = 0; x < 640; x += 7) lit += shot->at(x, y) != 0;
  EXPECT_GT(lit, 200);
}

TEST_F(Movie, AMovieFromAnArchivePlaysFromACopyThatIsDeletedEvenWhenTheProgramEnds) {
  std::string path = movies().make("mjpeg.avi", kSmall, "-c:v mjpeg -q:v 4 -c:a pcm_s16le");
  ASSERT_FALSE(path.empty());
  writeZip(folder_.path() + "/movies.zip", {{"op/open.avi", bytesOf(path)}});
  auto tempFiles = [&] {
    std::error_code ec;
    return std::distance(fs::directory_iterator(folder_.tempPath(), ec), {});
  };
  for (bool closeDuring : {false, true}) {
    SCOPED_TRACE(closeDuring ? "closed" : "whole");
    fs::create_directories(folder_.tempPath());
    // The close box during the movie, and yes to the question: the program ends there.
    ScriptHarness t(closeDuring ? "sleep 300\nclose\nanswer yes\n" : "sleep 20000\n", 1000);
    t.engine().tempFolder = folder_.tempPath() + "/";
    t.load("*define\narc \"movies.zip|axzip.spi\"\ngame\n*start\nend\n");
    ASSERT_EQ(t.attempt([&] { engine::runBlock(t.engine(), engine::Block::Define); }).title, "");
    Outcome out = t.attempt([&] { engine::playMovie(t.engine(), "op\\open.avi", false); });
    EXPECT_EQ(out.ended, closeDuring);
    EXPECT_EQ(out.title, closeDuring ? "終了確認" : "") << out.text;
    EXPECT_EQ(t.lines("movie"), closeDuring ? std::vector<std::string>{} : std::vector<std::string>{"op\\open.avi\tplayed"});
    EXPECT_EQ(tempFiles(), 0);
    EXPECT_TRUE(t.engine().media.movieTemp.path.empty());
    EXPECT_FALSE(t.engine().media.moviePlaying);
  }
}

}  // namespace
}  // namespace zorv::testing
