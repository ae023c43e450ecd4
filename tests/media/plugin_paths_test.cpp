// The engine's plug-in paths on the headless backend: pictures read by image plug-ins, files taken
// from archives into the temporary folder and deleted again, the registration tables and their limits.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/byte_io.h"
#include "common/sjis.h"
#include "engine/graphics/bmp_file.h"
#include "engine/graphics/surface.h"
#include "engine/media/plugins.h"
#include "engine/media/sound_player.h"
#include "tests/media/sound_fixtures.h"
#include "engine/media/plugin_consent.h"
#include "tests/support/game_folder.h"
#include "tests/support/program_run.h"
#include "tests/support/png_bytes.h"
#include "tests/support/script_harness.h"

namespace zorv::engine {
namespace {

namespace fs = std::filesystem;

// The picture tests read this many pixels from the window picture, so neither value may exceed the
// size of the surface that windowPicture returns.
constexpr int kW = 640, kH = 480;

// The colour of (x, y) in the test picture: smooth, so that JPEG keeps it close.
std::array<int, 3> colourAt(int x, int y) { return {x * 255 / kW, y * 255 / kH, 128}; }

// Compresses the colourAt picture in memory with libjpeg, one row at a time, and hands back the
// finished file as a vector.
std::vector<uint8_t> jpegBytes() {
  jpeg_compress_struct j;
  jpeg_error_mgr err;
  // libjpeg reports every error through this manager, those of jpeg_create_compress included, so
  // it must be in place first.
  j.err = jpeg_std_error(&err);
  jpeg_create_compress(&j);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null pointer and size 0 the library allocates the buffer itself. Both variables are
  // valid only after jpeg_finish_compress has stored the final values.
  jpeg_mem_dest(&j, &out, &size);
  j.image_width = kW;
  j.image_height = kH;
  j.input_components = 3;
  j.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, and they reset the quality, so this call stands between
  // the two.
  jpeg_set_defaults(&j);
  jpeg_set_quality(&j, 95, TRUE);
  jpeg_start_compress(&j, TRUE);
  std::vector<uint8_t> row(kW * 3);
  // jpeg_write_scanlines advances next_scanline, which is why the loop has no step of its own.
  while (j.next_scanline < j.image_height) {
    for (int x = 0; x < kW; ++x) {
      auto c = colourAt(x, static_cast<int>(j.next_scanline));
      for (int k = 0; k < 3; ++k) row[x * 3 + k] = static_cast<uint8_t>(c[k]);
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&j, &p, 1);
  }
  jpeg_finish_compress(&j);
  jpeg_destroy_compress(&j);
  // The buffer belongs to the caller and jpeg_destroy_compress does not release it: copy it first,
  // then free it.
  std::vector<uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

class PluginPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_.tempPath());
    t_.engine().tempFolder = folder_.tempPath() + "/";
  }
  // Runs the define block of a game with these lines.
  testing::Outcome define(const std::string& lines) {
    t_.load("*define\n" + lines + "\ngame\n*start\nend\n");
    return t_.attempt([&] { runBlock(t_.engine(), Block::Define); });
  }
  std::vector<std::string> tempFiles() {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(folder_.tempPath())) names.push_back(f.path().filename().string());
    return names;
  }
  Engine& e() { return t_.engine(); }

  // Declared before the harness, so it is built first and destroyed last: the game folder outlasts
  // the engine that works in it.
  testing::GameFolder folder_;
  testing::ScriptHarness t_;
};

TEST_F(PluginPaths, PicturesInPngAndJpegThroughAWindowsNamedImagePlugin) {
  std::vector<uint8_t> rgb(kW * kH * 3);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int k = 0; k < 3; ++k) rgb[(y * kW + x) * 3 + k] = static_cast<uint8_t>(colourAt(x, y)[k]);
  // PNG loses nothing, so this picture can be compared exactly; the JPEG one below needs a
  // tolerance.
  folder_.write("pic.png", testing::pngBytes(PNG_FORMAT_RGB, rgb, kW, kH));
  folder_.write("pic.jpg", jpegBytes());
  std::string game = "*define\nspi \"ifpng.spi|png\"\nspi \"IFJPEG.SPI|jpg\"\ngame\n*start\nbg \"pic.png\",1\n";
  ASSERT_EQ(t_.run(game + "end\n").title, "");
  Surface shown = t_.windowPicture();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* p = shown.rowFromTop(y) + x * 3;
      auto c = colourAt(x, y);
      // Surface bytes run blue, green, red, so they are read backwards to match colourAt. At (320,
      // 240) the colour is {127, 127, 128}, stored as 128, 127, 127.
      ASSERT_EQ((std::array<int, 3>{p[2], p[1], p[0]}), c) << x << "," << y;
    }
  ASSERT_EQ(t_.run("*define\nspi \"IFJPEG.SPI|jpg\"\ngame\n*start\nbg \"pic.jpg\",1\nend\n").title, "");
  shown = t_.windowPicture();
  int worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* p = shown.rowFromTop(y) + x * 3;
      auto c = colourAt(x, y);
      // Keeps the largest difference of any single channel over the whole picture, so one bad
      // pixel is enough to fail the limit below.
      worst = std::max({worst, std::abs(p[2] - c[0]), std::abs(p[1] - c[1]), std::abs(p[0] - c[2])});
    }
  EXPECT_LE(worst, 6);
}

TEST_F(PluginPaths, ArchiveCopiesLiveUntilTheirSoundStops) {
  // The two sounds differ in length so that the size of a copy tells which archive it came from:
  // 44 + 4410 * 4 = 17684 bytes against 35324.
  auto tone = testing::waveBytes({}, 4410, testing::sine(440, 44100));
  auto longer = testing::waveBytes({}, 8820, testing::sine(440, 44100));
  // Both archives hold se/hit.wav, which makes the order of the arc lines matter; only the second
  // has se/only.wav.
  testing::writeZip(folder_.path() + "/first.zip", {{"se/hit.wav", tone}, {"bgm/theme.mid", testing::shortSong(200)}});
  testing::writeZip(folder_.path() + "/second.zip", {{"se/hit.wav", longer}, {"se/only.wav", longer}});
  folder_.write("local.wav", tone);
  ASSERT_EQ(define("arc \"first.zip|axzip.spi\"\narc \"second.zip|axzip.spi\"").title, "");

  // Asked as Se/HIT.wav, found as se\hit.wav in the first archive that has it.
  ASSERT_TRUE(playWave(e(), "Se/HIT.wav", false));
  // The copy drops the folder and takes the archive's spelling, not the HIT.wav that was asked
  // for.
  ASSERT_EQ(tempFiles(), (std::vector<std::string>{"hit.wav"}));
  EXPECT_EQ(fs::file_size(folder_.tempPath() + "/hit.wav"), tone.size());
  stopWave(e());
  EXPECT_TRUE(tempFiles().empty());

  ASSERT_TRUE(playMidi(e(), "bgm/theme.mid", true));
  EXPECT_EQ(tempFiles(), (std::vector<std::string>{"theme.mid"}));
  stopMidi(e());
  EXPECT_TRUE(tempFiles().empty());

  // A file on disk is taken from there: no copy.
  ASSERT_TRUE(playWave(e(), "local.wav", false));
  EXPECT_TRUE(tempFiles().empty());
  // The next WAVE deletes the previous one's copy.
  ASSERT_TRUE(playWave(e(), "se/only.wav", false));
  ASSERT_TRUE(playWave(e(), "se/hit.wav", false));
  EXPECT_EQ(tempFiles(), (std::vector<std::string>{"hit.wav"}));
  stopWave(e());

  // An MP3 copy lives until another MP3 starts.
  folder_.write("tone.wav", tone);
  // The tool gets bare file names, so this works only while the working directory is the folder
  // that folder_.write fills.
  ASSERT_TRUE(testing::runTool("lame", "lame", "lame --quiet tone.wav theme.mp3"));
  // The lambda reads theme.mp3 while the entry list is being built, so the file must exist until
  // writeZip has been called.
  testing::writeZip(folder_.path() + "/music.zip", {{"bgm/theme.mp3", [] {
                                                       std::ifstream in("theme.mp3", std::ios::binary);
                                                       return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
                                                     }()}});
  fs::remove("theme.mp3");
  ASSERT_EQ(define("arc \"music.zip|axzip.spi\"").title, "");
  playMp3(e(), "bgm/theme.mp3", true);
  EXPECT_EQ(tempFiles(), (std::vector<std::string>{"theme.mp3"}));
  playMp3(e(), "local.wav", false);  // not an MP3 at all: nothing plays, but it is the current one
  EXPECT_TRUE(tempFiles().empty());
  stopMp3(e());

  // Nowhere at all: the load error.
  auto missing = t_.attempt([&] { playWave(e(), "se/none.wav", false); });
  EXPECT_EQ(missing.title, "ロードエラー");
  EXPECT_EQ(missing.message, "ファイルse/none.wavを開けません。");
}

TEST_F(PluginPaths, APictureFromAnArchiveIsShownAndItsCopyDeleted) {
  Surface red;
  red.create(640, 480);
  // The low byte of a fill colour is red, which ends up as the third byte of a pixel: the check
  // below expects 0, 0, 255.
  red.fill(0, 0, 640, 480, 0x0000FF);
  testing::writeZip(folder_.path() + "/pics.zip", {{"bg/title.bmp", encodeBmp(red)}});
  // Asked as Bg/Title.bmp: looked up as Bg\Title.bmp, whatever the archive's letter case.
  ASSERT_EQ(t_.run("*define\narc \"pics.zip|arc.spi\"\ngame\n*start\nbg \"Bg/Title.bmp\",1\nend\n").title, "");
  Surface shown = t_.windowPicture();
  // One pixel in the middle of the picture, 320 * 3 = 960 bytes into its row.
  const uint8_t* p = shown.rowFromTop(240) + 320 * 3;
  EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{0, 0, 255}));
  // The run's end removes the temporary folder, which it does only when the copy is gone.
  EXPECT_FALSE(fs::exists(folder_.tempPath()) && !fs::is_empty(folder_.tempPath()));
}

// A zip behind other bytes (a self-extracting archive) has directory offsets that do not point at its
// entries: they are found the long way all the same.
TEST_F(PluginPaths, AZipBehindOtherBytesStillGivesItsFiles) {
  auto tone = testing::waveBytes({}, 4410, testing::sine(440, 44100));
  testing::writeZip(folder_.path() + "/plain.zip", {{"se/a.wav", tone}, {"se/b.wav", tone}});
  std::vector<uint8_t> zip = *readFile(folder_.path() + "/plain.zip");
  zip.insert(zip.begin(), 1000, 'M');
  ASSERT_TRUE(writeFile(folder_.path() + "/setup.exe", zip));
  ASSERT_EQ(define("arc \"setup.exe|axzip.spi\"").title, "");
  ASSERT_TRUE(playWave(e(), "se/b.wav", false));
  EXPECT_EQ(fs::file_size(folder_.tempPath() + "/b.wav"), tone.size());
  stopWave(e());
}

TEST_F(PluginPaths, RegistrationsAreKeptInLowerCaseAndLimitedToFifty) {
  ASSERT_EQ(define("spi \"IfPng.SPI|PNG\"\nspi \"other.spi|png\"\nsoundpressplgin \"NBZ.dll|nbz\"").title, "");
  // Library name and extension are both lowered, and entries stay in the order of their lines.
  EXPECT_EQ(e().media.tables[0], (std::vector<std::string>{"ifpng.spi|png", "other.spi|png"}));
  // Both entries serve png; the first one registered wins.
  EXPECT_EQ(findPlugin(e(), PluginTable::Image, "png"), 0);
  EXPECT_EQ(findPlugin(e(), PluginTable::Sound, "nbz"), 0);
  EXPECT_EQ(findPlugin(e(), PluginTable::Sound, "NBZ"), std::nullopt);  // sound extensions are compared as written

  // The same library named for two tables is loaded once.
  int before = e().media.plugins.used;
  void* a = libraryFor(e(), PluginTable::Image, "shared.spi", "png");
  void* b = libraryFor(e(), PluginTable::Archive, "shared.spi", "");
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(getLibrary(e(), "shared.spi"), nullptr);  // it does not load itself: the shipped ones stand in
  // Another entry for shared.spi, made by either of the later calls, would bring the count to
  // before + 4.
  EXPECT_EQ(e().media.plugins.used, before + 3);      // shared.spi, the image and the archive plug-ins

  struct Limit {
    const char* command;
    const char* message;
  } limits[] = {{"spi", "SPI設定が多すぎます。"},
                {"arc", "SPI設定が多すぎます。"},
                {"soundpressplgin", "Sound press plug-in設定が多すぎます。"}};
  for (const Limit& l : limits) {
    std::string lines;
    // Fifty different library names, x0.dll to x49.dll, fill the table exactly to its limit.
    for (int i = 0; i < 50; ++i) lines += std::string(l.command) + " \"x" + std::to_string(i) + ".dll|e\"\n";
    // A new harness for each command keeps the entries of one from counting against the limit of
    // the next.
    testing::ScriptHarness fresh;
    fresh.load("*define\n" + lines + "game\n*start\nend\n");
    // Fifty lines pass without ending the run; the 51st, added below, must stop it with the
    // message for its command.
    EXPECT_FALSE(fresh.attempt([&] { runBlock(fresh.engine(), Block::Define); }).ended) << l.command;
    fresh.load("*define\n" + lines + l.command + " \"one.dll|more\"\ngame\n*start\nend\n");
    auto over = fresh.attempt([&] { runBlock(fresh.engine(), Block::Define); });
    EXPECT_EQ(over.title, "エラー") << l.command;
    EXPECT_EQ(over.message, l.message) << l.command;
  }
}

TEST_F(PluginPaths, TheWaveSwitchAndSkipModeSilenceWavesAndTheMixerSaysWhenOneEnds) {
  folder_.write("se.wav", testing::waveBytes({22050, 1, 16}, 2205, testing::sine(440, 22050)));  // 100 ms
  ASSERT_EQ(define("").title, "");
  size_t from = t_.platform().transcript().captured().size();
  for (bool* mode : {&e().reader.skipMode, &e().reader.waveEnabled}) {
    bool was = *mode;
    *mode = !was;
    EXPECT_TRUE(playWave(e(), "se.wav", false));
    EXPECT_FALSE(waveSounding(e()));
    *mode = was;
  }
  EXPECT_TRUE(t_.lines("sound", from).empty());
  ASSERT_TRUE(playWave(e(), "se.wav", false));
  EXPECT_TRUE(waveSounding(e()));
  e().platform.clock().sleep(90);
  EXPECT_TRUE(waveSounding(e()));
  e().platform.clock().sleep(20);
  EXPECT_FALSE(waveSounding(e()));
  EXPECT_EQ(t_.lines("sound", from), (std::vector<std::string>{"wave\tplay\tse.wav\t0"}));
}

TEST_F(PluginPaths, AnUpperCaseSoundExtensionFindsNoPlugin) {
  // The file does exist in the game folder. The load error comes from the extension, which is
  // compared as written, so MID has no plug-in.
  folder_.write("song.MID", testing::shortSong(100));
  ASSERT_EQ(define("").title, "");
  auto r = t_.attempt([&] { playMidi(e(), "song.MID", false); });
  EXPECT_EQ(r.title, "ロードエラー");
  EXPECT_EQ(r.message, "ファイルsong.MIDを開けません。");
}

TEST_F(PluginPaths, AnArchiveEntryLargerThanItsArchiveCanHoldIsNeverExtractedWhole) {
  const std::vector<uint8_t> zeros(size_t{80} << 20, 0);  // 80 MiB: a zip of well under 1 MiB
  testing::writeZip(folder_.path() + "/says.zip", {{"bgm/huge.wav", zeros}});
  testing::declareZipEntrySize(folder_.path() + "/says.zip", 0xC0000000u);  // says 3 GiB
  testing::writeZip(folder_.path() + "/hides.zip", {{"bgm/huge.wav", zeros}});
  testing::declareZipEntrySize(folder_.path() + "/hides.zip", 4096);  // says 4 KiB, holds 80 MiB
  ASSERT_LT(fs::file_size(folder_.path() + "/hides.zip"), size_t{1} << 20);
  for (const char* zip : {"says.zip", "hides.zip"}) {
    fs::create_directories(folder_.tempPath());
    testing::ScriptHarness t;
    t.engine().tempFolder = folder_.tempPath() + "/";
    t.load("*define\narc \"" + std::string(zip) + "|axzip.spi\"\ngame\n*start\nend\n");
    ASSERT_FALSE(t.attempt([&] { runBlock(t.engine(), Block::Define); }).ended);
    auto r = t.attempt([&] { playWave(t.engine(), "bgm/huge.wav", false); });
    EXPECT_EQ(r.title, "ロードエラー") << zip;
    EXPECT_EQ(r.message, "ファイルbgm/huge.wavを開けません。") << zip;
    // The error's shutdown removes the temporary folder, which it does only when nothing is left in it.
    EXPECT_FALSE(fs::exists(folder_.tempPath()) && !tempFiles().empty()) << zip;
  }
}

TEST_F(PluginPaths, AnArchiveEntryNamedInUtf8IsFoundByItsShiftJisName) {
  Surface green;
  green.create(640, 480);
  green.fill(0, 0, 640, 480, 0x00FF00);
  const std::string zip = folder_.path() + "/pics.zip";
  testing::writeZip(zip, {{"画像/背景.bmp", encodeBmp(green)}}, true);
  std::vector<uint8_t> z = *readFile(zip);
  ASSERT_TRUE(z[7] & 0x08) << "the zip marks its names as UTF-8";
  ASSERT_EQ(t_.run("*define\narc \"pics.zip|arc.spi\"\ngame\n*start\nbg \"画像\\背景.bmp\",1\nend\n").title, "");
  Surface shown = t_.windowPicture();
  const uint8_t* p = shown.rowFromTop(240) + 320 * 3;
  EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{0, 255, 0}));
}

// One run of a game whose folder brings a library: whether the library's code ran, the boxes shown and
// the engine's notes on the library.
struct ConsentRun {
  bool ran = false;
  std::vector<std::string> boxes, notes;
};

ConsentRun runGame(const std::string& game, std::string_view tape, bool allow) {
  fs::remove("zorv-marker");
  testing::ScriptHarness t(tape);
  t.engine().media.allowGamePlugins = allow;
  t.run(game);
  return {fs::exists("zorv-marker"), t.lines("msgbox"), t.lines("plugin")};
}

constexpr const char* kConsentBox = "ライブラリの確認\tこのゲームはフォルダにあるライブラリ「mp3dec.so」を読み込もうとしています。";

TEST_F(PluginPaths, AGameLibraryRunsOnlyAfterTheReadersYesWhichIsKept) {
  folder_.write("mp3dec.so", testing::markerLibrary());
  folder_.write("theme.mp3", std::string(4096, '\x55'));
  const std::string plays = "*define\ngame\n*start\nmp3 \"theme.mp3\"\nend\n";
  struct Step {
    const char* what;
    std::string_view tape;
    bool allow, forget;  // forget: the kept answers removed first
    bool ran;
    bool asked;
    const char* note;
  } steps[] = {
      {"headless without the option", "", false, false, false, false, "mp3dec.dll\trefused\theadless"},
      {"the tape says no", "answer no\n", true, false, false, true, "mp3dec.dll\trefused\tanswer"},
      {"the No is kept", "answer yes\n", true, false, false, false, "mp3dec.dll\trefused\tkept"},
      {"an unanswered box takes No", "", true, true, false, true, "mp3dec.dll\trefused\tanswer"},
      {"`ok` takes the default, No", "answer ok\n", true, true, false, true, "mp3dec.dll\trefused\tanswer"},
      {"the tape says yes", "answer yes\n", true, true, true, true, "mp3dec.dll\tallowed\tanswer"},
      {"the Yes is kept", "", true, false, true, false, "mp3dec.dll\tallowed\tkept"},
      {"a kept Yes needs no option", "", false, false, true, false, "mp3dec.dll\tallowed\tkept"},
  };
  for (const Step& s : steps) {
    if (s.forget) fs::remove(consentFile());
    ConsentRun r = runGame(plays, s.tape, s.allow);
    EXPECT_EQ(r.ran, s.ran) << s.what;
    EXPECT_EQ(r.notes, (std::vector<std::string>{s.note})) << s.what;
    ASSERT_EQ(r.boxes.size(), s.asked ? 1u : 0u) << s.what;
    if (s.asked) {
      EXPECT_EQ(r.boxes[0].rfind(kConsentBox, 0), 0u) << s.what << ": " << r.boxes[0];
    }
  }
  // Kept in the configuration folder under the game folder's name, never in the game folder.
  EXPECT_EQ(platform::readProfileString(consentFile(), consentSection(), "mp3dec.so"), "yes");
  EXPECT_EQ(consentSection().rfind("game-", 0), 0u);
  EXPECT_FALSE(fs::exists("game-plugins.ini"));
}

TEST_F(PluginPaths, LibrariesOfTheGameFolderAreNotLoadedUnasked) {
  // A decoder the game brings under any of its names is not loaded at start, only looked at when
  // an MP3 plays; a Windows library (not a shared object of this system) is never asked about.
  for (const char* name : {"mp3dec.so", "mp3dec.dll", "MP3DEC.DLL"}) {
    folder_.write(name, testing::markerLibrary());
    ConsentRun r = runGame("*define\ngame\n*start\nwait 10\nend\n", "answer yes\n", true);
    EXPECT_FALSE(r.ran) << name;
    EXPECT_TRUE(r.boxes.empty()) << name;
    fs::remove(name);
  }
  folder_.write("ifpng.spi", "MZ\x90\x00 a Windows library");
  std::vector<uint8_t> rgb(16 * 16 * 3, 200);
  folder_.write("pic.png", testing::pngBytes(PNG_FORMAT_RGB, rgb, 16, 16));
  ConsentRun r = runGame("*define\nspi \"ifpng.spi|png\"\ngame\n*start\nbg \"pic.png\",1\nend\n", "", true);
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_TRUE(r.notes.empty());
}

TEST_F(PluginPaths, ALibraryNamedOutsideTheGameFolderIsRefusedWithANotice) {
  const std::string outside = folder_.tempPath() + "/marker.so";
  { std::ofstream(outside, std::ios::binary) << testing::markerLibrary(); }
  folder_.write("../marker.spi", testing::markerLibrary());
  std::vector<uint8_t> rgb(16 * 16 * 3, 200);
  folder_.write("pic.png", testing::pngBytes(PNG_FORMAT_RGB, rgb, 16, 16));
  for (const std::string& name : {outside, std::string("../marker.spi"), std::string("..\\marker.spi"),
                                  std::string("sub/../../marker.spi")}) {
    ConsentRun r = runGame("*define\nspi \"" + name + "|png\"\ngame\n*start\nbg \"pic.png\",1\nend\n", "answer yes\n", true);
    const std::string kept = asciiLower(name);  // registrations are kept in lower case
    EXPECT_FALSE(r.ran) << name;
    EXPECT_EQ(r.notes, (std::vector<std::string>{kept + "\trefused\toutside"}));
    ASSERT_FALSE(r.boxes.empty()) << name;
    EXPECT_EQ(r.boxes[0], "ライブラリの確認\tライブラリ「" + kept +
                              "」は読み込みません。ゲームのフォルダの外を指す名前（絶対パスや「..」を含む名前）のライブラリは読み込めません。")
        << name;
  }
}

}  // namespace
}  // namespace zorv::engine
