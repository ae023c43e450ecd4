// The engine with its persistent files in a game folder: the settings applied through the menu bar and
// written back at exit, the file log fed by the picture loader and asked by `fchk`.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/byte_io.h"
#include "engine/host/menu.h"
#include "engine/system/system_files.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

std::vector<uint8_t> envdata(Environment env) {
  Serializer io = Serializer::saving();
  syncEnvironment(io, env);
  return io.takeBytes();
}

std::string fileText(const std::string& path) {
  std::optional<std::vector<uint8_t>> bytes = readFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "(missing)";
}

// A harness whose menu bar lists two installed faces and whose default face has its start name, as
// the start-up sequence makes them.
struct MenuHarness : ScriptHarness {
  MenuHarness() {
    engine().text.defaultFontName = sjis("ＭＳ ゴシック");
    engine().hooks.installedFonts.standIn("test", [](Engine&) { return std::vector<std::string>{"FaceA", "FaceB"}; });
    buildMenuBar(engine());
    prepareFontMenu(engine());
  }
  platform::MenuBar& bar() { return engine().platform.window().menuBar(); }
};

constexpr const char* kWaitAndEnd = "*define\ngame\n*start\nwaittimer 100\nend\n";

TEST(Settings, EnvdataChoosesTheMenuItemsAndIsWrittenBackAtExit) {
  GameFolder game;
  const std::vector<uint8_t> stored = envdata({1, 0, 2, 1, "FaceB"});
  game.write("envdata", stored);
  MenuHarness h;
  h.load(kWaitAndEnd);
  Outcome o = h.run();
  EXPECT_TRUE(o.ended);
  const ReaderState& reader = h.engine().reader;
  EXPECT_TRUE(h.bar().isChecked(menu::kFullScreen));
  EXPECT_FALSE(reader.waveEnabled);
  EXPECT_EQ(reader.textSpeed, 2);
  EXPECT_TRUE(reader.pageAtATime);
  EXPECT_EQ(reader.menuFontName, "FaceB");
  EXPECT_TRUE(h.bar().isChecked(menu::kWaveOff));
  EXPECT_TRUE(h.bar().isChecked(menu::kSpeedFast));
  EXPECT_TRUE(h.bar().isChecked(menu::kPageAtATime));
  EXPECT_TRUE(h.bar().isChecked(1));  // "FaceB", the second listed face
  EXPECT_FALSE(h.bar().isChecked(menu::kDefaultFont));
  // The same choices come back out at exit.
  EXPECT_EQ(fileText(game.path() + "/envdata"), std::string(stored.begin(), stored.end()));
}

TEST(Settings, FontNamesAndOddValues) {
  struct Case {
    Environment env;
    std::string face;       // the reader's face afterwards
    int32_t checkedFont;    // the font item with the check mark
    int32_t checkedSpeed;
  };
  const std::string byDefault = sjis("ＭＳ ゴシック");
  const Case cases[] = {
      // A face no font has: the menu stays, the name still becomes the face.
      {{0, 1, 0, 0, "Nowhere Mincho"}, "Nowhere Mincho", menu::kDefaultFont, menu::kSpeedSlow},
      // The default face's name chooses the default item.
      {{0, 1, 1, 0, byDefault}, byDefault, menu::kDefaultFont, menu::kSpeedSlow + 1},
      // A speed outside 0..2 chooses nothing; an empty name leaves the face alone.
      {{0, 1, 7, 0, ""}, byDefault, menu::kDefaultFont, menu::kSpeedSlow + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env.fontName);
    GameFolder game;
    game.write("envdata", envdata(c.env));
    MenuHarness h;
    h.load(kWaitAndEnd);
    h.run();
    EXPECT_EQ(h.engine().reader.menuFontName, c.face);
    EXPECT_TRUE(h.bar().isChecked(c.checkedFont));
    EXPECT_TRUE(h.bar().isChecked(c.checkedSpeed));
    EXPECT_TRUE(h.engine().reader.waveEnabled);
  }
}

TEST(Settings, NoEnvdataKeepsTheStartValuesAndWritesThemAtExit) {
  GameFolder game;
  MenuHarness h;
  h.load(kWaitAndEnd);
  h.run();
  EXPECT_EQ(h.engine().reader.textSpeed, 1);
  const std::string font = h.engine().reader.menuFontName;
  std::vector<uint8_t> want = envdata({0, 1, 1, 0, font});
  EXPECT_EQ(fileText(game.path() + "/envdata"), std::string(want.begin(), want.end()));
}

TEST(FileLog, PicturesAreLoggedOnceAndFchkIgnoresLetterCase) {
  GameFolder game;
  Surface pic;
  pic.create(2, 2);
  game.addPicture("pic.bmp", pic);
  game.addPicture("other.bmp", pic);
  {
    ScriptHarness h;
    Outcome o = h.run("*define\nfilelog\ngame\n*start\nbg \"pic.bmp\",1\nbg \"Pic.BMP\",1\nbg \"pic.bmp\",1\nend\n");
    EXPECT_TRUE(o.ended) << o.message;
  }
  auto scrambled = [](std::string s) {
    for (char& c : s) c = static_cast<char>(c ^ 0x84);
    return s;
  };
  // The engine's own pictures are pictures of the log too: the lookback's buttons and the click-wait
  // cursors that the reset of the game block loads.
  std::string cursors;
  for (const char* name : {"UONCUR.BMP", "UOFFCUR.BMP", "DONCUR.BMP", "DOFFCUR.BMP", "CURSOR0.BMP", "CURSOR1.BMP"})
    cursors += "\"" + scrambled(name) + "\"\n";
  EXPECT_EQ(fileText(game.path() + "/Zorvflog.dat"), "7\n" + cursors + "\"" + scrambled("PIC.BMP") + "\"\n");

  // The next run reads the log after its define block.
  ScriptHarness h;
  Outcome o = h.run("*define\nfilelog\ngame\n*start\nif fchk \"pIC.bmp\" mov %0,1\nif fchk \"other.bmp\" mov %1,1\n"
                    "bg \"other.bmp\",1\nif fchk \"OTHER.bmp\" mov %2,1\nend\n");
  EXPECT_TRUE(o.ended) << o.message;
  EXPECT_EQ(h.num(0), 1);
  EXPECT_EQ(h.num(1), 0);
  EXPECT_EQ(h.num(2), 1);
  EXPECT_EQ(fileText(game.path() + "/Zorvflog.dat"),
            "8\n" + cursors + "\"" + scrambled("PIC.BMP") + "\"\n\"" + scrambled("OTHER.BMP") + "\"\n");
}

TEST(FileLog, WithoutFilelogNothingIsLoggedReadOrWritten) {
  GameFolder game;
  Surface pic;
  pic.create(2, 2);
  game.addPicture("pic.bmp", pic);
  game.write("Zorvflog.dat", "1\n\"" + std::string("\xd4\xcd\xc7", 3) + "\"\n");  // "PIC"
  ScriptHarness h;
  Outcome o = h.run("*define\ngame\n*start\nif fchk \"pic\" mov %0,1\nbg \"pic.bmp\",1\nif fchk \"pic.bmp\" mov %1,1\nend\n");
  EXPECT_TRUE(o.ended) << o.message;
  EXPECT_EQ(h.num(0), 0);
  EXPECT_EQ(h.num(1), 0);
  EXPECT_EQ(fileText(game.path() + "/Zorvflog.dat"), "1\n\"\xd4\xcd\xc7\"\n");
}

TEST(FileLog, AFullLogTakesNoMore) {
  GameFolder game;
  std::string log = "4000\n";
  for (int i = 0; i < 4000; ++i) {
    std::string name = "F" + std::to_string(i);
    for (char& c : name) c = static_cast<char>(c ^ 0x84);
    log += "\"" + name + "\"\n";
  }
  game.write("Zorvflog.dat", log);
  Surface pic;
  pic.create(2, 2);
  game.addPicture("pic.bmp", pic);
  ScriptHarness h;
  Outcome o = h.run("*define\nfilelog\ngame\n*start\nif fchk \"f3999\" mov %0,1\nbg \"pic.bmp\",1\n"
                    "if fchk \"pic.bmp\" mov %1,1\nend\n");
  EXPECT_TRUE(o.ended) << o.message;
  EXPECT_EQ(h.num(0), 1);
  EXPECT_EQ(h.num(1), 0);
  EXPECT_EQ(fileText(game.path() + "/Zorvflog.dat"), log);
}

TEST(WriteAtExit, AFileThatCannotBeWrittenStopsNeitherTheOthersNorTheExit) {
  GameFolder game;
  std::filesystem::create_directories(game.path() + "/envdata");  // a folder where the file would go
  ScriptHarness h;
  Outcome o = h.run("*define\nglobalon\nfilelog\ngame\n*start\nmov %200,1\nend\n");
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.boxes, 0);
  EXPECT_TRUE(std::filesystem::is_directory(game.path() + "/envdata"));
  EXPECT_EQ(fileText(game.path() + "/gloval.sav").substr(0, 4), std::string("\x01\x00\x00\x00", 4));
  // The log holds the lookback's buttons and the click-wait cursors the reset loaded (six names).
  EXPECT_EQ(fileText(game.path() + "/Zorvflog.dat").substr(0, 2), "6\n");
}

TEST(WriteAtExit, AFileThatExistsButCannotBeReadIsNotReplaced) {
  GameFolder game;
  // Files that stat calls regular but whose reads fail.
  std::filesystem::create_symlink("/proc/self/mem", game.path() + "/gloval.sav");
  std::filesystem::create_symlink("/proc/self/mem", game.path() + "/Zorvflog.dat");
  ScriptHarness h;
  h.load("*define\nglobalon\nfilelog\ngame\n*start\nmov %200,1\nend\n");
  runHooks(h.engine(), h.engine().hooks.readGlobals);  // as the start-up sequence does
  Outcome o = h.run();
  EXPECT_TRUE(o.ended);
  EXPECT_EQ(o.boxes, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(game.path() + "/gloval.sav"));
  EXPECT_TRUE(std::filesystem::is_symlink(game.path() + "/Zorvflog.dat"));
  EXPECT_EQ(fileText(game.path() + "/envdata").size(), 17u + h.engine().reader.menuFontName.size());
}

}  // namespace
}  // namespace zorv::testing
