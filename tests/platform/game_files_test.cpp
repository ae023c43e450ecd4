// Finding the files a game names: either separator, any ASCII case, Shift-JIS names, only regular
// files.
#include "platform/game_files.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "common/sjis.h"
#include "tests/support/scratch.h"

namespace zorv::platform {
namespace {

TEST(GameFiles, NamesWrittenForACaseBlindSystem) {
  testing::TempFolder game;
  game.write("Data/Pic.BMP", "p");
  game.write("sub/hand.cur", "c");
  game.write("\xE7\xB5\xB5.bmp", "utf8");  // 絵.bmp, its name converted
  std::filesystem::create_directories(game / "folder.bmp");
  const std::string sjisPicture = utf8ToSjis("絵.BMP");
  struct Case {
    std::string name;
    const char* found;  // relative to the game folder; nullptr: not found
  } cases[] = {
      {"Data/Pic.BMP", "Data/Pic.BMP"},
      {"data\\pic.bmp", "Data/Pic.BMP"},
      {"sub\\HAND.CUR", "sub/hand.cur"},
      {"SUB/Hand.Cur", "sub/hand.cur"},
      {sjisPicture, "\xE7\xB5\xB5.bmp"},
      {"folder.bmp", nullptr},  // a folder is no file
      {"missing.bmp", nullptr},
      {"sub/missing/hand.cur", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> path = findGameFile(c.name, game.path());
    if (!c.found) {
      EXPECT_FALSE(path);
      continue;
    }
    ASSERT_TRUE(path);
    EXPECT_TRUE(std::filesystem::equivalent(*path, game / c.found));
  }
  EXPECT_EQ(gamePathFor("a\\b.bmp"), "a/b.bmp");
}

TEST(GameFiles, ReadsAtMostTheBufferFromTheCurrentFolder) {
  testing::TempFolder game;
  game.write("Data/Prog.BIN", "abcdef");
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(game.path());
  uint8_t buf[4];
  EXPECT_EQ(readGameFile("data\\prog.bin", buf), 4);
  EXPECT_EQ(std::string(buf, buf + 4), "abcd");
  EXPECT_EQ(readGameFile("data/none.bin", buf), -1);
  std::filesystem::current_path(old);
}

}  // namespace
}  // namespace zorv::platform
