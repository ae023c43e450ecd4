// Finding the files a game names: either separator, any ASCII case, Shift-JIS names, only regular
// files.
#include "platform/game_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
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

// A FIFO under a program's name is no file: found as missing at once, not waited on.
TEST(GameFiles, AFifoIsNoFile) {
  testing::TempFolder game;
  game.makeFifo("comboot.bin");
  game.makeFifo("Data/Pic.bmp");
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(game.path());
  uint8_t buf[4];
  EXPECT_EQ(readGameFile("comboot.bin", buf), -1);
  EXPECT_EQ(readGameFile("DATA\\PIC.BMP", buf), -1);
  EXPECT_FALSE(findGameFile("data/pic.bmp"));
  std::filesystem::current_path(old);
}

// The listing a name in another case is found in is kept, and read again once the folder changed.
// The folder's time is set back after each change, as a folder changed long ago would have it, so
// that the kept listing is used, and only the change of time says it must be read again.
TEST(GameFiles, ListingsFollowTheFolder) {
  testing::TempFolder game;
  const std::string pics = game / "pics";
  int step = 0;
  auto settle = [&] {
    timespec times[2] = {{std::time(nullptr) - 1000 + 10 * ++step, 0}, {std::time(nullptr) - 1000 + 10 * step, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, pics.c_str(), times, 0), 0);
  };
  game.write("pics/A.bmp", "a");
  settle();
  EXPECT_TRUE(findGameFile("PICS/a.BMP", game.path()));
  EXPECT_FALSE(findGameFile("pics/b.bmp", game.path()));
  game.write("pics/B.BMP", "b");
  settle();
  std::optional<std::string> b = findGameFile("pics/b.bmp", game.path());
  ASSERT_TRUE(b) << "a file added since the listing";
  EXPECT_EQ(std::filesystem::path(*b).filename(), "B.BMP");
  std::filesystem::remove(game / "pics/A.bmp");
  settle();
  EXPECT_FALSE(findGameFile("pics/a.bmp", game.path())) << "a file removed since";
  std::filesystem::rename(game / "pics/B.BMP", game / "pics/c.Bmp");
  settle();
  EXPECT_FALSE(findGameFile("pics/b.bmp", game.path()));
  EXPECT_TRUE(findGameFile("PICS/C.BMP", game.path()));
}

}  // namespace
}  // namespace zorv::platform
