// Every wait ends: the built programs, in the middle of what used to hold them for minutes (a long
// effect, a flood of MIDI events, a busy script, a program that restarts itself without a pause, a
// media file that is a FIFO), still end within a second of a signal or of the window's close box,
// through their normal shutdown.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/media/sound_fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

// How soon the program must take what was sent (the shutdown's own writing comes after).
constexpr int64_t kPromptMs = 1000;
// Each empty poll moves the virtual clock 1 ms, so this lasts as long as any test.
const std::string kForever = "--idle-limit 999999999 ";

std::string scenario(std::string_view game, std::string_view define = "") {
  return "*define\n" + std::string(define) + "game\n*start\n" + std::string(game) + "\nend\n";
}

// A short MIDI song first: a headless run waits for the SoundFont at the first song, so the load is
// over before the hang begins and the shutdown has none to wait for.
const std::string kSoundFontLoaded = "playonce \"tick.mid\"\n";
void writeTick(const TempFolder& dir) { dir.write("game/tick.mid", shortSong(20)); }

// A game that starts a looping sound: it keeps the mixer at work while virtual time passes, as a sound
// card would.
std::function<void(const TempFolder&)> withLoopingWave(std::string game, std::string define = "") {
  return [game, define](const TempFolder& dir) {
    writeTick(dir);
    dir.write("game/loop.wav", waveBytes({}, 4410, sine(440, 44100)));
    dir.write("game/0.txt", scenario(kSoundFontLoaded + "waveloop \"loop.wav\"\n" + game, define));
  };
}

// `count` note-ons, all at the song's first tick.
std::vector<uint8_t> noteFlood(size_t count) {
  MidiTrack t;
  for (size_t i = 0; i < count; ++i) t.event(0, {0x90, static_cast<uint8_t>(36 + i % 60), 100});
  return midiBytes(0, 480, {t});
}

// RunFile.0 "comboot.bin", 0: the boot file loads itself into its own slot and starts again there.
const std::vector<uint8_t> kSelfRestartingBoot = {0x30, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 'c', 'o', 'm', 'b',
                                                  'o', 'o', 't', '.', 'b', 'i', 'n', 0};

struct Hang {
  const char* name;
  const char* program;  // below the build folder
  std::function<void(const TempFolder&)> make;
  const char* ready;   // the transcript's line once the program is in what would hold it
  bool takesInput;     // a tape's close can reach it (a busy script takes no input at all)
  bool closeAsks;      // the close box asks first (the engine; the player closes at once)
};

const Hang kHangs[] = {
    {"a long effect", "/engine/zorvel", withLoopingWave("caption \"ready\"\nbg #ff0000,2,2147483647"), "title\tready",
     true, true},
    {"the pause after an effect", "/engine/zorvel",
     withLoopingWave("caption \"ready\"\nbg #ff0000,2,100", "effectblank 2147483647\n"), "title\tready", true, true},
    {"a long quake", "/engine/zorvel", withLoopingWave("caption \"ready\"\nquakex 1,2147483647"), "title\tready", true,
     true},
    {"a MIDI flood", "/engine/zorvel",
     [](const TempFolder& d) {
       d.write("game/flood.mid", noteFlood(1 << 20));
       d.write("game/0.txt", scenario("play \"flood.mid\"\ncaption \"ready\"\nwaittimer 999999999"));
     },
     "title\tready", true, true},
    {"a busy script", "/engine/zorvel",
     [](const TempFolder& d) { d.write("game/0.txt", scenario("caption \"ready\"\n*loop\ngoto *loop")); }, "title\tready",
     false, false},
    {"a boot file that restarts itself", "/player/player640",
     [](const TempFolder& d) { d.write("game/comboot.bin", kSelfRestartingBoot); }, "title\tplay", true, false},
};

TEST(Ending, ASignalEndsEveryHangWithinASecond) {
  for (const Hang& h : kHangs) {
    SCOPED_TRACE(h.name);
    TempFolder dir;
    h.make(dir);
    ProgramRun r = runSignalled(ZORV_BINARY_DIR + std::string(h.program), dir.path(),
                                "--headless " + kForever + shellQuoted(dir / "game"), h.ready, {SIGTERM},
                                "signal\tSIGTERM");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_LT(r.msAfterReady, kPromptMs);
    EXPECT_NE(r.transcript.find("signal\tSIGTERM\n"), std::string::npos) << r.transcript;
    EXPECT_TRUE(r.transcript.ends_with("exit\t0\n")) << r.transcript;
  }
}

TEST(Ending, TheCloseBoxEndsEveryHangThatTakesInputWithinASecond) {
  for (const Hang& h : kHangs) {
    if (!h.takesInput) continue;
    SCOPED_TRACE(h.name);
    TempFolder dir;
    h.make(dir);
    dir.write("close.tape", "sleep 300\nclose\n");
    ProgramRun r = runSignalled(ZORV_BINARY_DIR + std::string(h.program), dir.path(),
                                "--tape " + shellQuoted(dir / "close.tape") + " " + kForever + shellQuoted(dir / "game"),
                                h.ready, {}, h.closeAsks ? "msgbox\t終了確認" : "");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_LT(r.msAfterReady, kPromptMs);
    // The engine's close box asks first, as always; the tape's default answer is yes.
    if (h.closeAsks) {
      EXPECT_NE(r.transcript.find("answer\tyes\n"), std::string::npos) << r.transcript;
    }
    EXPECT_TRUE(r.transcript.ends_with("exit\t0\n")) << r.transcript;
  }
}

// A media file that is a FIFO (or any other file that is not a regular one) is refused at once like a
// missing one, naming the file, instead of blocking the open for a writer that never comes.
TEST(Ending, AMediaFileThatIsAFifoIsRefusedAtOnce) {
  struct Case {
    const char* fifo;
    const char* line;
    const char* named;
  } cases[] = {
      {"cd/track02.ogg", "play \"*2\"", "cd/track02.ogg"},
      {"se.wav", "wave \"se.wav\"", "se.wav"},
      {"bgm.mid", "play \"bgm.mid\"", "bgm.mid"},
      {"bgm.mp3", "mp3 \"bgm.mp3\"", "bgm.mp3"},
      {"op.avi", "avi \"op.avi\",1", "op.avi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fifo);
    TempFolder dir;
    writeTick(dir);
    dir.makeFifo(std::string("game/") + c.fifo);
    dir.write("game/0.txt", scenario(kSoundFontLoaded + "caption \"ready\"\n" + c.line));
    ProgramRun r = runSignalled(ZORV_BINARY_DIR "/engine/zorvel", dir.path(),
                                "--headless " + kForever + shellQuoted(dir / "game"), "title\tready", {},
                                "msgbox\tロードエラー");
    EXPECT_EQ(r.code, 0) << r.err;
    // Not blocked: an open that waited for a writer would never end. (The box comes after the media
    // opened so far are stopped, which on a busy machine is not always quick.)
    EXPECT_LT(r.msAfterReady, 5 * kPromptMs);
    EXPECT_NE(r.transcript.find(std::string("msgbox\tロードエラー\tファイル") + c.named + "を開けません。"),
              std::string::npos)
        << r.transcript;
  }
}

}  // namespace
}  // namespace zorv::testing
