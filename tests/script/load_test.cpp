// Loading the scenario: numbered files in text mode, the two archives (made with the packing tool),
// the choice between them and the size limit.

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/script/scenario_keys.h"
#include "engine/script/script_text.h"
#include "tests/support/script_harness.h"
#include "tools/zorvpack/scenario_pack.h"

namespace zorv::testing {
namespace {

using namespace engine;

std::string load(const TempFolder& folder, bool expectFits = true) {
  ScriptText text;
  EXPECT_EQ(loadScenario(folder.path(), text), expectFits);
  return text.bytes;
}

void pack(const TempFolder& from, const TempFolder& to, ArchiveKey key) {
  std::string why;
  auto text = tools::joinScenarioFiles(from.path(), &why);
  ASSERT_TRUE(text) << why;
  std::vector<uint8_t> bytes = tools::scrambleScenario(*text, key);
  to.write(key == ArchiveKey::OneByte ? kOneByteArchiveName : kFiveByteArchiveName,
           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TEST(LoadScenario, NumberedFilesWithGaps) {
  TempFolder game;
  game.write("0.txt", "*define\r\ngame\r\n");
  game.write("1.txt", "a\rb\r\nlast line without end");
  game.write("3.txt", "three\x1a" "after the end mark");
  ScriptText text;
  ASSERT_TRUE(loadScenario(game.path(), text));
  EXPECT_EQ(text.bytes, "*define\ngame\n\na\rb\nlast line without end\nthree\n");
  EXPECT_FALSE(text.fromArchive);
  EXPECT_EQ(text.fileEnds[0], 13);
  EXPECT_EQ(text.fileEnds[1], 13 + 1 + 25);
  EXPECT_EQ(text.fileEnds[2], kAbsentFile);
  EXPECT_EQ(text.fileEnds[3], 13 + 1 + 25 + 1 + 5);
  EXPECT_EQ(text.fileEnds[99], kAbsentFile);
  Location where = locate(text, static_cast<int32_t>(text.bytes.find("three")) + 2);
  EXPECT_EQ(where.file, 3);
  EXPECT_EQ(where.line, 1);
}

TEST(LoadScenario, TheSourceChosen) {
  const std::string files = "*define\ngame\n";
  struct Case {
    bool text0, text1, fiveByte, oneByte;
    std::string expected;
  } cases[] = {
      {true, false, true, true, files + "\n"},  // text files win over both archives
      {false, false, true, true, "five\n"},   // then the five-byte archive
      {false, false, false, true, "one\n"},   // then the one-byte archive
      {false, true, false, false, files + "\n"},  // no 0.txt: the other numbered files still load
      {false, false, false, false, ""},       // nothing: an empty text
  };
  for (const Case& c : cases) {
    TempFolder game;
    if (c.text0) game.write("0.txt", files);
    if (c.text1) game.write("1.txt", files);
    auto scrambled = [](std::string_view s, ArchiveKey k) {
      std::vector<uint8_t> b = tools::scrambleScenario(s, k);
      return std::string(b.begin(), b.end());
    };
    if (c.fiveByte) game.write(kFiveByteArchiveName, scrambled("five", ArchiveKey::FiveByte));
    if (c.oneByte) game.write(kOneByteArchiveName, scrambled("one", ArchiveKey::OneByte));
    EXPECT_EQ(load(game), c.expected);
  }
}

// A FIFO or a device in place of a scenario file is a file that is not there: the next source is
// taken at once, never waited on.
TEST(LoadScenario, OnlyRegularFilesAreRead) {
  const std::string files = "*define\ngame\n";
  TempFolder fifoText;
  fifoText.makeFifo("0.txt");
  fifoText.write("1.txt", files);
  EXPECT_EQ(load(fifoText), files + "\n");
  TempFolder fifoArchive;
  fifoArchive.makeFifo(kFiveByteArchiveName);
  std::vector<uint8_t> one = tools::scrambleScenario("one", ArchiveKey::OneByte);
  fifoArchive.write(kOneByteArchiveName, one);
  EXPECT_EQ(load(fifoArchive), "one\n");
  TempFolder device;
  std::filesystem::create_symlink("/dev/zero", device / "0.txt");
  EXPECT_EQ(load(device), "");
}

// Games made on case-blind file systems name their files in any case.
TEST(LoadScenario, FileNamesInAnyCase) {
  TempFolder text;
  text.write("0.TXT", "*define\n");
  text.write("1.Txt", "game\n");
  EXPECT_EQ(load(text), "*define\n\ngame\n\n");
  TempFolder archive;
  std::vector<uint8_t> b = tools::scrambleScenario("five", ArchiveKey::FiveByte);
  archive.write("ZORV_SEC.DAT", std::string(b.begin(), b.end()));
  EXPECT_EQ(load(archive), "five\n");
}

TEST(LoadScenario, ArchivesGiveTheTextOfTheFiles) {
  TempFolder source;
  source.write("0.txt", "*define\r\ngame\r\n*start\r\n");
  source.write("2.txt", sjis("「こんにちは」\r\nend"));
  std::string fromFiles = load(source);
  for (ArchiveKey key : {ArchiveKey::FiveByte, ArchiveKey::OneByte}) {
    TempFolder game;
    pack(source, game, key);
    ScriptText text;
    ASSERT_TRUE(loadScenario(game.path(), text));
    EXPECT_TRUE(text.fromArchive);
    EXPECT_EQ(text.bytes, fromFiles);
  }
}

TEST(LoadScenario, ArchiveBytesAreTakenAsStored) {
  TempFolder game;
  std::vector<uint8_t> b = tools::scrambleScenario("a\r\nb", ArchiveKey::FiveByte);
  game.write(kFiveByteArchiveName, std::string(b.begin(), b.end()));
  EXPECT_EQ(load(game), "a\r\nb\n");
  // The key runs over file offsets: the same byte at different offsets is stored differently.
  std::vector<uint8_t> same = tools::scrambleScenario("aaaaa", ArchiveKey::FiveByte);
  EXPECT_NE(same[0], same[1]);
}

TEST(LoadScenario, SizeLimit) {
  // The text and the LFs added after each file must leave one byte of the buffer for the NUL.
  struct Case {
    size_t fileBytes;
    bool archive;
    bool fits;
  } cases[] = {
      {static_cast<size_t>(kScriptMaxLength) - 1, false, true},
      {static_cast<size_t>(kScriptMaxLength), false, false},
      {static_cast<size_t>(kScriptMaxLength) + 100000, false, false},
      {static_cast<size_t>(kScriptMaxLength) - 1, true, true},
      {static_cast<size_t>(kScriptMaxLength), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileBytes);
    TempFolder game;
    game.write(c.archive ? kOneByteArchiveName : "0.txt", std::string(c.fileBytes, c.archive ? '\x84' : 'x'));
    std::string text = load(game, c.fits);
    if (c.fits) {
      EXPECT_EQ(text.size(), c.fileBytes + 1);
    }
  }
  // Two files that fit only one at a time.
  TempFolder game;
  game.write("0.txt", std::string(kScriptMaxLength / 2, 'x'));
  game.write("1.txt", std::string(kScriptMaxLength / 2, 'x'));
  load(game, false);
}

TEST(LoadScenario, PackingNeedsNumberedFiles) {
  TempFolder empty;
  std::string why;
  EXPECT_FALSE(tools::joinScenarioFiles(empty.path(), &why));
  EXPECT_NE(why.find("no numbered scenario file"), std::string::npos);
  // A numbered file that is there but cannot be read is named, not taken for a missing one.
  TempFolder fifo;
  fifo.makeFifo("0.txt");
  fifo.write("1.txt", "*start\nend\n");
  EXPECT_FALSE(tools::joinScenarioFiles(fifo.path(), &why));
  EXPECT_EQ(why, fifo.path() + "/0.txt: not a regular file");
  EXPECT_EQ(tools::keyForArchive("/x/zorvmain.dat"), ArchiveKey::OneByte);
  EXPECT_EQ(tools::keyForArchive("/x/zorv_sec.dat"), ArchiveKey::FiveByte);
}

}  // namespace
}  // namespace zorv::testing

namespace zorv::testing {
namespace {

// The names whose change a watch of the game folder reloads for: the files a scenario is read from.
TEST(ScenarioFileName, IsOneOfTheFilesTheLoaderReads) {
  const std::pair<const char*, bool> cases[] = {
      {"0.txt", true},  {"99.txt", true},        {"7.TXT", true},       {"ZORV_SEC.DAT", true},
      {"zorvmain.dat", true}, {"100.txt", false}, {"07.txt", false},    {".txt", false},
      {"0.txt.swp", false},   {"a.txt", false},   {"save1.dat", false}, {"0txt", false},
  };
  for (const auto& [name, scenario] : cases) EXPECT_EQ(engine::isScenarioFileName(name), scenario) << name;
}

}  // namespace
}  // namespace zorv::testing
