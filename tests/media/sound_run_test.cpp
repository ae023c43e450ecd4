// The built engine on game folders, headless, each run checked on its --audio-out capture (exact: one
// frame per 1/44100 s of virtual time) and on the transcript's sound lines.
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/media/sound_fixtures.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

constexpr size_t ms(double t) { return static_cast<size_t>(t * 44.1); }

struct Capture {
  int code = -1;
  std::string err;
  std::vector<std::string> sounds;  // the transcript's sound lines, fields joined by blanks
  std::vector<int16_t> pcm;         // stereo frames from the start of the run

  double level(int channel, double fromMs, double toMs) const { return rms(pcm, channel, ms(fromMs), ms(toMs)); }
  int peak(int channel, double fromMs, double toMs) const {
    int p = 0;
    for (size_t f = ms(fromMs); f < std::min(ms(toMs), pcm.size() / 2); ++f) p = std::max(p, std::abs(pcm[f * 2 + channel]));
    return p;
  }
  // The first frame from `fromMs` on that is not silent, in ms.
  double onset(double fromMs) const {
    for (size_t f = ms(fromMs); f < pcm.size() / 2; ++f)
      if (pcm[f * 2] != 0 || pcm[f * 2 + 1] != 0) return static_cast<double>(f) / 44.1;
    return -1;
  }
  // Every 10 ms window from..to sounds (its level above `floor`).
  bool soundsThroughout(double fromMs, double toMs, double floor = 1000) const {
    for (double t = fromMs; t + 10 <= toMs; t += 10)
      if (level(0, t, t + 10) < floor && level(1, t, t + 10) < floor) return false;
    return true;
  }
};

class SoundRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(game_ / "cd");
  }
  void write(const std::string& name, const std::vector<uint8_t>& bytes) { dir_.write("game/" + name, bytes); }
  void write(const std::string& name, std::string_view text) { dir_.write("game/" + name, text); }
  std::string path(const std::string& name) { return (game_ / name).string(); }

  // With a `tape`, the reader's input too.
  Capture run(const std::string& script, const std::string& tape = "") {
    write("0.txt", script);
    std::string out = dir_ / "out.wav";
    std::string input;
    if (!tape.empty()) {
      dir_.write("input.tape", tape);
      input = "--tape " + shellQuoted(dir_ / "input.tape") + " ";
    }
    ProgramRun r = runEngine(dir_.path(), "--headless --idle-limit 20000 --audio-out " + shellQuoted(out) + " " + input +
                                              shellQuoted(game_.string()));
    Capture c;
    c.code = r.code;
    c.err = r.err + "\n" + r.transcript;
    std::istringstream lines(r.transcript);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("sound\t", 0) != 0) continue;
      std::string s = line.substr(6);
      for (char& ch : s)
        if (ch == '\t') ch = ' ';
      c.sounds.push_back(s);
    }
    std::ifstream in(out, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() > 44) {
      c.pcm.resize((bytes.size() - 44) / 2);
      std::memcpy(c.pcm.data(), bytes.data() + 44, c.pcm.size() * 2);
    }
    return c;
  }

  TempFolder dir_{"sound"};
  std::filesystem::path game_ = std::filesystem::path(dir_.path()) / "game";
};

std::string game(const std::string& body, const std::string& define = "") {
  return "*define\n" + define + "\ngame\n*start\nresettimer\n" + body + "\nend\n";
}

TEST_F(SoundRun, WaveOnceLoopingAndStoppedByWhatShouldStopIt) {
  write("tone.wav", waveBytes({}, ms(300), sine(440, 44100)));
  Capture c = run(game(
      "waittimer 200\nwave \"tone.wav\"\nwaittimer 1000\nwaveloop \"tone.wav\"\nwaittimer 2000\nwave \"\"\n"
      "waittimer 2500\nwaveloop \"tone.wav\"\nwaittimer 3000\nplaystop\nwaittimer 3300\nstop\nwaittimer 3600"));
  ASSERT_EQ(c.code, 0) << c.err;
  // Silent before the sound starts, sounding while it plays.
  EXPECT_EQ(c.peak(0, 0, 150), 0);
  EXPECT_NEAR(c.onset(0), 200, 15) << c.err;
  EXPECT_TRUE(c.soundsThroughout(c.onset(0) + 5, c.onset(0) + 290));
  EXPECT_EQ(c.peak(0, c.onset(0) + 310, 990), 0);
  // The loop sounds on without a gap until `wave ""`.
  EXPECT_TRUE(c.soundsThroughout(1010, 1990));
  EXPECT_EQ(c.peak(0, 2010, 2490), 0);
  // `playstop` leaves the WAVE sounding; `stop` stops it.
  EXPECT_TRUE(c.soundsThroughout(2510, 3290));
  EXPECT_EQ(c.peak(0, 3320, 3590), 0);
  EXPECT_EQ(c.sounds, (std::vector<std::string>{"wave play tone.wav 0", "wave stop tone.wav 0", "wave play tone.wav 1",
                                                "wave stop tone.wav 1", "wave play tone.wav 1", "wave stop tone.wav 1"}));
}

TEST_F(SoundRun, ChannelsStayInPlaceAndLowRatesKeepTheirPitch) {
  write("left.wav", waveBytes({44100, 2, 16}, ms(500), [](int64_t f, int c) { return c == 0 ? 0.5 * std::sin(0.06 * f) : 0; }));
  write("low.wav", waveBytes({22050, 1, 8}, 22050, sine(1000, 22050)));
  Capture c = run(game("wave \"left.wav\"\nwaittimer 600\nwave \"low.wav\"\nwaittimer 1700"));
  ASSERT_EQ(c.code, 0) << c.err;
  double start = c.onset(0);
  EXPECT_GT(c.level(0, start + 10, start + 490), 8000);
  EXPECT_EQ(c.peak(1, 0, start + 500), 0);
  // 1000 Hz stays 1000 Hz: 400 cycles in 400 ms, the same on both channels.
  double low = c.onset(start + 550);
  EXPECT_NEAR(crossings(c.pcm, 0, ms(low + 100), ms(low + 500)), 400, 2);
  EXPECT_NEAR(crossings(c.pcm, 1, ms(low + 100), ms(low + 500)), 400, 2);
}

// How many times a note began: the level of a 50 ms window at least three times that of the one before
// (the notes' releases and the reverb fade slowly, so there is no silence between them).
int attacks(const Capture& c, double fromMs, double toMs) {
  int n = 0;
  double before = 0;
  for (double t = fromMs; t + 50 <= toMs; t += 50) {
    double l = c.level(0, t, t + 50);
    if (l > 200 && l > 3 * before) ++n;
    before = l;
  }
  return n;
}

// A note of 150 ms, then nothing until the song ends at 700 ms.
std::vector<uint8_t> song() {
  MidiTrack t;
  t.event(0, {0xC0, 19}).event(0, {0x90, 60, 120}).event(144, {0x80, 60, 0}).event(528, {0xB0, 7, 100});
  return midiBytes(0, 480, {t});  // 480 ticks per 500 ms
}

TEST_F(SoundRun, MidiPlaysAndALoopRestartsAfterItsEnd) {
  write("song.mid", song());
  Capture looping = run(game("play \"song.mid\"\nwaittimer 2600\nplaystop\nwaittimer 3000"));
  ASSERT_EQ(looping.code, 0) << looping.err;
  EXPECT_EQ(looping.sounds, (std::vector<std::string>{"midi play song.mid 1", "midi stop song.mid 1"}));
  EXPECT_GT(looping.level(0, 20, 150), 200);
  // Restarted on the 100 ms timer after each end: three or four times in 2.6 s.
  int n = attacks(looping, 0, 2600);
  EXPECT_GE(n, 3);
  EXPECT_LE(n, 4);
  EXPECT_EQ(looping.peak(0, 2650, 2990), 0);  // stopped at once: no notes left sounding

  Capture once = run(game("playonce \"song.mid\"\nwaittimer 2600"));
  EXPECT_EQ(attacks(once, 0, 2600), 1);
}

TEST_F(SoundRun, CdTracksFromFilesWithTheSameTrackShortcutAndTheTrackCount) {
  write("tone.wav", waveBytes({}, ms(400), sine(440, 44100)));
  write("cd/track03.wav", waveBytes({}, ms(300), sine(660, 44100)));
  ASSERT_TRUE(runTool("oggenc", "vorbis-tools", "oggenc -Q -o " + path("cd/track02.ogg") + " " + path("tone.wav")));
  Capture c = run(game("play \"*2\"\nwaittimer 600\nplay \"*2\"\nwaittimer 900\nplay \"*0\"\nwaittimer 1000\n"
                       "playonce \"*09\"\nwaittimer 1600\nplayonce \"*3\"\nwaittimer 1700\nplayonce \"*3\"\nwaittimer 2000\n"
                       "play \"*3\"\nwaittimer 2200"));
  ASSERT_EQ(c.code, 0) << c.err;
  // Track 2 loops on from 0 to 900 ms: the second play did not restart it.
  EXPECT_TRUE(c.soundsThroughout(20, 890));
  EXPECT_EQ(c.peak(0, 910, 990), 0);
  // 9 is above the count of 3: the last track plays, once.
  EXPECT_NEAR(crossings(c.pcm, 0, ms(1050), ms(1250)), 132, 2);
  EXPECT_EQ(c.peak(0, 1320, 1590), 0);
  // Asked again while it sounds, track 3 goes on; once it has ended, it starts again.
  EXPECT_TRUE(c.soundsThroughout(1610, 1890));
  EXPECT_EQ(c.peak(0, 1920, 1990), 0);
  EXPECT_EQ(c.sounds, (std::vector<std::string>{"cd play *2 1", "cd stop *2 1", "cd play *09 0", "cd stop *09 0",
                                                "cd play *3 0", "cd stop *3 0", "cd play *3 1", "cd stop *3 1"}));
}

// A damaged MP3 track plays what it can, and the decoder's notes on its bad frames stay off the
// terminal as they do for the `mp3` stream.
TEST_F(SoundRun, ADamagedMp3TrackPlaysWithoutTheDecodersNotes) {
  write("tone.wav", waveBytes({}, ms(600), sine(440, 44100)));
  ASSERT_TRUE(runTool("lame", "lame", "lame --quiet " + path("tone.wav") + " " + path("clean.mp3")));
  std::ifstream in(path("clean.mp3"), std::ios::binary);
  std::vector<uint8_t> mp3{std::istreambuf_iterator<char>(in), {}};
  uint32_t noise = 1;
  for (size_t i = mp3.size() / 4; i < mp3.size(); i += 97) mp3[i] = static_cast<uint8_t>((noise = noise * 1103515245u + 12345u) >> 16);
  write("cd/track02.mp3", mp3);
  write("damaged.mp3", mp3);
  Capture c = run(game("play \"*2\"\nwaittimer 700\nplay \"*0\"\nmp3 \"damaged.mp3\"\nwaittimer 1400"));
  ASSERT_EQ(c.code, 0) << c.err;
  EXPECT_GT(c.level(0, 20, 150), 1000);  // the track's undamaged start
  EXPECT_GT(c.level(0, 720, 850), 1000);  // the stream's
  for (const char* note : {"Illegal Audio-MPEG-Header", "libmpg123", "resync", "error:"})
    EXPECT_EQ(c.err.find(note), std::string::npos) << note << " in:\n" << c.err;
}

TEST_F(SoundRun, TheFadeTakesItsTimeUnlessConfigSaysCdfadeoff) {
  write("tone.wav", waveBytes({}, ms(3000), sine(440, 44100)));
  write("cd/track02.wav", waveBytes({}, ms(3000), sine(440, 44100)));
  write("click.wav", waveBytes({}, ms(50), sine(2000, 44100)));
  // The script goes on only after the fade: the click starts when the music has faded.
  std::string script = game("play \"*2\"\nwaittimer 500\nstop\nwave \"click.wav\"\nwaittimer 3000", "cdfadeout 1000");
  Capture fading = run(script);
  ASSERT_EQ(fading.code, 0) << fading.err;
  EXPECT_GT(fading.level(0, 550, 650), 2 * fading.level(0, 1200, 1300));
  EXPECT_GT(fading.level(0, 1200, 1300), 500);
  EXPECT_NEAR(crossings(fading.pcm, 0, ms(1500), ms(1560)), 60, 40);  // the click, just after the fade
  EXPECT_EQ(fading.peak(0, 1600, 2900), 0);

  write("config.txt", "cdfadeoff\n");
  Capture cut = run(script);
  EXPECT_NEAR(crossings(cut.pcm, 0, ms(500), ms(560)), 60, 40);
  EXPECT_EQ(cut.peak(0, 600, 2900), 0);
}

TEST_F(SoundRun, Mp3StreamsAndLoopsUntilMp3EmptyAndStopLeavesIt) {
  write("tone.wav", waveBytes({}, ms(400), sine(440, 44100)));
  ASSERT_TRUE(runTool("lame", "lame", "lame --quiet -b 128 " + path("tone.wav") + " " + path("song.mp3")));
  write("click.wav", waveBytes({}, ms(50), sine(2000, 44100)));
  Capture c = run(game("mp3loop \"song.mp3\"\nwave \"click.wav\"\nwaittimer 1500\nstop\nwaittimer 1800\nmp3 \"\"\n"
                       "waittimer 2100"));
  ASSERT_EQ(c.code, 0) << c.err;
  // The click starts with the stream: the engine thread went on at once.
  EXPECT_NEAR(c.onset(0), 0, 20);
  EXPECT_GT(c.level(0, 10, 40), 3000);
  // Looping (several passes of 400 ms), past `stop`, until `mp3 ""`.
  for (double t = 100; t < 1750; t += 100) EXPECT_GT(c.level(0, t, t + 100), 3000) << t;
  EXPECT_EQ(c.peak(0, 1820, 2090), 0);
  EXPECT_EQ(c.sounds, (std::vector<std::string>{"mp3 play song.mp3 1", "wave play click.wav 0", "wave stop click.wav 0",
                                                "mp3 stop song.mp3 1"}));
}

TEST_F(SoundRun, ACaptureIsTheSameOnEveryRun) {
  write("tone.wav", waveBytes({22050, 1, 8}, 8000, sine(300, 22050)));
  write("song.mid", song());
  write("cd/track02.wav", waveBytes({48000, 2, 16}, 20000, sine(500, 48000)));
  ASSERT_TRUE(runTool("lame", "lame", "lame --quiet -m m --resample 22.05 " + path("tone.wav") + " " + path("song.mp3")));
  std::string script = game("mp3loop \"song.mp3\"\nplay \"song.mid\"\nwaveloop \"tone.wav\"\nwaittimer 700\nplay \"*2\"\n"
                            "waittimer 1500\nwave \"\"\nwaittimer 2000");
  Capture first = run(script), second = run(script);
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_GT(first.level(0, 100, 1900), 3000);
  EXPECT_EQ(first.pcm.size(), second.pcm.size());
  EXPECT_TRUE(first.pcm == second.pcm);
}

// The reader's 音量 menu, chosen before the sounds start: music at 0 % silences the MIDI song while
// the WAVE still plays; 50 % halves each group's amplitude; the choice holds in the next run of the
// game, which is given no input at all.
TEST_F(SoundRun, TheReadersVolumesScaleTheirGroupsAndHoldInTheNextRun) {
  write("tone.wav", waveBytes({}, ms(1000), sine(440, 44100)));
  write("song.mid", shortSong(900));
  const std::string script = game("waittimer 200\nplay \"song.mid\"\nwaittimer 1100\nplaystop\nwave \"tone.wav\"\n"
                                  "waittimer 1700");
  const Capture full = run(script);
  ASSERT_EQ(full.code, 0) << full.err;
  const double song = full.level(0, 300, 1000), tone = full.level(0, 1200, 1600);
  ASSERT_GT(song, 100);
  ASSERT_GT(tone, 3000);

  const Capture noMusic = run(script, "menu 40060\n");
  EXPECT_EQ(noMusic.peak(0, 0, 1100), 0);
  EXPECT_EQ(noMusic.peak(1, 0, 1100), 0);
  EXPECT_DOUBLE_EQ(noMusic.level(0, 1200, 1600), tone);

  // Half: within 1 dB of -6 dB (a factor of 0.5 x 0.891..1.122).
  const Capture half = run(script, "menu 40062\nmenu 40067\n");
  EXPECT_NEAR(half.level(0, 300, 1000) / song, 0.5, 0.06);
  EXPECT_NEAR(half.level(0, 1200, 1600) / tone, 0.5, 0.06);
  const Capture kept = run(script);
  EXPECT_TRUE(kept.pcm == half.pcm);
}

// In a window the capture is what the sound card was given, in real time (SDL's dummy sound driver
// stands in for the card, a virtual X server for the display). The display libraries SDL loads and
// unloads keep allocations the leak checker of a sanitizer build cannot even name: it is off here.
// The folders are absolute: the engine changes into the game folder, and the X server's
// authority file lies in the temporary folder.
TEST_F(SoundRun, TheWindowBackendCapturesToo) {
  write("tone.wav", waveBytes({}, 44100, sine(440, 44100)));
  write("0.txt", game("waveloop \"tone.wav\"\nwaittimer 1200"));
  std::string out = dir_ / "sdl.wav";
  ASSERT_TRUE(runTool("xvfb-run", "xvfb",
                      "cd " + shellQuoted(dir_.path()) + " && env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 TMPDIR=\"$PWD\" "
                      "XDG_RUNTIME_DIR=\"$PWD\" XDG_CONFIG_HOME=\"$PWD\" "
                      "timeout 60 xvfb-run -a " + shellQuoted(ZORV_BINARY_DIR "/engine/zorvel") + " --audio-out " +
                      shellQuoted(out) + " game"));
  std::ifstream in(out, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GT(bytes.size(), 44u + 44100 * 4 / 2);  // at least half of the 1.2 s the game ran
  Capture c;
  c.pcm.resize((bytes.size() - 44) / 2);
  std::memcpy(c.pcm.data(), bytes.data() + 44, c.pcm.size() * 2);
  EXPECT_GT(c.peak(0, 0, 1000), 10000);
}

TEST_F(SoundRun, WindowsPluginNamesAreServedByTheShippedPlugins) {
  // A game written for Windows: packed voices through "nbz.dll", files in an archive through
  // "axzip.spi"; neither library exists.
  std::vector<uint8_t> tone = waveBytes({}, ms(300), sine(440, 44100));
  write("voice.wav", tone);
  ASSERT_TRUE(runTool("oggenc", "vorbis-tools", "oggenc -Q -o " + path("voice.ogg") + " " + path("voice.wav")));
  std::filesystem::remove(game_ / "voice.wav");
  writeZip(path("data.zip"), {{"readme.txt", {'h', 'i'}}, {"se/hit.wav", tone}});
  Capture c = run(game("wave \"voice.ogg\"\nwaittimer 500\nwave \"se/hit.wav\"\nwaittimer 1000",
                       "soundpressplgin \"nbz.dll|ogg\"\narc \"data.zip|axzip.spi\""));
  ASSERT_EQ(c.code, 0) << c.err;
  EXPECT_TRUE(c.soundsThroughout(20, 280));
  EXPECT_TRUE(c.soundsThroughout(520, 780));
  EXPECT_EQ(c.sounds, (std::vector<std::string>{"wave play voice.ogg 0", "wave stop voice.ogg 0", "wave play se/hit.wav 0",
                                                "wave stop se/hit.wav 0"}));
  // The copies made for them are gone once they stopped.
  auto temp = std::filesystem::path(dir_.path()) / ("Zorv-" + std::to_string(::getuid()));
  EXPECT_FALSE(std::filesystem::exists(temp / "hit.wav"));
  EXPECT_FALSE(std::filesystem::exists(temp / "Zorvtmp.wav"));
}

TEST_F(SoundRun, MalformedFilesPlayNothingAndTheGameGoesOn) {
  std::vector<uint8_t> tone = waveBytes({}, ms(300), sine(440, 44100));
  write("tone.wav", tone);
  ASSERT_TRUE(runTool("lame", "lame", "lame --quiet " + path("tone.wav") + " " + path("good.mp3")));
  ASSERT_TRUE(runTool("oggenc", "vorbis-tools", "oggenc -Q -o " + path("good.ogg") + " " + path("tone.wav")));
  std::ifstream mp3In(path("good.mp3"), std::ios::binary), oggIn(path("good.ogg"), std::ios::binary);
  std::vector<uint8_t> mp3{std::istreambuf_iterator<char>(mp3In), {}}, ogg{std::istreambuf_iterator<char>(oggIn), {}};
  std::vector<uint8_t> garbage(5000);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>((i * 131) ^ (i >> 3));
  write("garbage.wav", garbage);
  write("cut.wav", std::vector<uint8_t>(tone.begin(), tone.begin() + 30));
  write("garbage.mid", garbage);
  std::vector<uint8_t> midi = song();
  write("cut.mid", std::vector<uint8_t>(midi.begin(), midi.begin() + 25));
  write("garbage.mp3", std::string(4000, 'x'));
  write("cut.mp3", std::vector<uint8_t>(mp3.begin(), mp3.begin() + static_cast<ptrdiff_t>(mp3.size() / 2)));
  write("garbage.ogg", garbage);
  write("cut.ogg", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 300));
  write("data.zip", garbage);
  Capture c = run(game("wave \"garbage.wav\"\nwave \"cut.wav\"\nplay \"garbage.mid\"\nplay \"cut.mid\"\n"
                       "mp3 \"garbage.mp3\"\nwaittimer 300\nwave \"garbage.ogg\"\nwave \"cut.ogg\"\n"
                       "waittimer 600\nmp3 \"cut.mp3\"\nwaittimer 1200",
                       "soundpressplgin \"nbz.dll|ogg\"\narc \"data.zip|axzip.spi\""));
  ASSERT_EQ(c.code, 0) << c.err;
  EXPECT_EQ(c.peak(0, 0, 600), 0);
  ASSERT_FALSE(c.sounds.empty());
  EXPECT_EQ(c.sounds.front(), "midi play cut.mid 1");
  // A cut MP3 plays up to the cut.
  EXPECT_GT(c.level(0, 620, 680), 1000);
  EXPECT_EQ(c.peak(0, 1000, 1190), 0);
}

}  // namespace
}  // namespace zorv::testing
