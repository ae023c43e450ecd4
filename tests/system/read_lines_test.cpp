// The read lines on the engine: their keys, their file, skipping what was read, and going back pages.
// Which waits a skip passes shows in the click sounds: a wait the reader ended plays one, a wait a
// skip passed plays none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unordered_set>

#include "common/byte_io.h"
#include "engine/core/menu_ids.h"
#include "engine/script/read_lines.h"
#include "engine/system/read_lines_file.h"
#include "engine/system/save_folder.h"
#include "tests/media/sound_fixtures.h"
#include "tests/platform_glyphs/installed_fonts.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

std::string bytesText(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }
std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

TEST(ReadLinesFile, ComesBackAsItWasWrittenAndTheSameLinesMakeTheSameFile) {
  const std::vector<uint64_t> listed = {1, 0xFFFFFFFFFFFFFFFFull, 0x0123456789ABCDEFull, 1ull << 32};
  const std::unordered_set<uint64_t> keys(listed.begin(), listed.end());
  const std::vector<uint8_t> bytes = readLinesBytes(keys);
  EXPECT_EQ(bytesText(bytes).substr(0, 16), std::string("ZORVREAD\x01\0\0\0\x04\0\0\0", 16));
  std::string why;
  EXPECT_EQ(parseReadLines(bytes, &why), keys) << why;
  EXPECT_EQ(readLinesBytes(std::unordered_set<uint64_t>(listed.rbegin(), listed.rend())), bytes);
}

TEST(ReadLinesFile, WhatIsNotWhollyAFileOfKeysIsRefusedWithTheReason) {
  const std::string whole = bytesText(readLinesBytes({7, 8}));
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "it does not start with ZORVREAD"},
      {"another file", "GIF89a" + std::string(40, 'x'), "it does not start with ZORVREAD"},
      {"a later format", "ZORVREAD" + std::string("\x02\0\0\0\0\0\0\0", 8), "its format 2 is not 1"},
      {"cut in its count", whole.substr(0, 14), "it ends before the count of its lines"},
      {"cut in a key", whole.substr(0, whole.size() - 1), "it holds 15 bytes for 2 lines"},
      {"a byte more", whole + "x", "it holds 17 bytes for 2 lines"},
      {"a count far beyond its bytes", whole.substr(0, 12) + "\xff\xff\xff\xff", "it holds 0 bytes for 4294967295 lines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_EQ(parseReadLines(bytesOf(c.bytes), &why), std::nullopt);
    EXPECT_EQ(why, c.reason);
  }
}

// A line is its label's and its text's: lines added or changed elsewhere, before it or in another
// label, leave its key alone; the same text under another label, or another text, is another line.
TEST(ReadLines, AKeyFollowsTheLinesLabelAndTextNotItsPlace) {
  ScriptHarness h;
  auto keyOf = [&](std::string_view text, std::string_view line, size_t occurrence = 0) {
    h.load(text);
    const std::string& bytes = h.script().text.bytes;
    size_t at = bytes.find(sjis(line));
    for (size_t i = 0; i < occurrence; ++i) at = bytes.find(sjis(line), at + 1);
    return displayLineKey(h.script(), static_cast<int32_t>(at));
  };
  const uint64_t key = keyOf("*define\ngame\n*start\nあいう@\n*two\nかき@\n", "かき@");
  EXPECT_EQ(keyOf("*define\nmov %1,1\ngame\n*start\nあいうえ@\nmov %2,2\n*two\nかき@\n*three\nけ@\n", "かき@"), key);
  EXPECT_EQ(keyOf("*define\ngame\n*start\nかき@\n*two\nかき@\n", "かき@", 1), key);
  EXPECT_NE(keyOf("*define\ngame\n*start\nかき@\n*two\nかき@\n", "かき@", 0), key);
  EXPECT_NE(keyOf("*define\ngame\n*start\nあいう@\n*two\nかく@\n", "かく@"), key);
}

// A damaged file of read lines is set aside, whole, and named; the run starts with no line read and
// keeps what it reads in a new file.
TEST(ReadLines, ADamagedFileIsKeptAsideAndANewOneWritten) {
  GameFolder game;
  const std::string path = fallbackFolder().value() + "/readlines.dat";
  const std::string damaged("ZORVREAD\x01\0\0\0\x05\0\0\0abc", 19);
  ASSERT_TRUE(writeDataFile("readlines.dat", bytesOf(damaged), nullptr));
  game.write("0.txt", sjis("*define\ngame\n*start\nあいう\nend\n"));
  ScriptHarness h;
  ::testing::internal::CaptureStderr();
  readReadLines(h.engine());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(path + " is damaged (it holds 3 bytes for 5 lines); it is kept as " + path + ".damaged"),
            std::string::npos)
      << said;
  EXPECT_TRUE(h.engine().script.readLines.keys.empty());
  EXPECT_TRUE(h.run("*define\ngame\n*start\nあいう\nend\n").ended);
  EXPECT_EQ(bytesText(readFile(path + ".damaged").value_or(std::vector<uint8_t>{})), damaged);
  std::optional<std::vector<uint8_t>> written = readFile(path);
  ASSERT_TRUE(written);
  EXPECT_EQ(parseReadLines(*written, nullptr).value_or(std::unordered_set<uint64_t>{}).size(), 1u);
}

class Reading : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(requireIpaFonts());
    folder_.write("c.wav", waveBytes({}, 441, sine(880, 44100)));
  }
  // The lines of `body` after the game's start, the click sound on every wait.
  static std::string game(const std::string& body) {
    return "*define\nclickvoice \"c.wav\",\"c.wav\"\ngame\n*start\n" + body + "\nend\n";
  }
  // Marks the display lines that start with each of `lines` read, as an earlier run would have.
  static void markRead(ScriptHarness& h, const std::string& text, std::initializer_list<std::string_view> lines) {
    h.load(text);
    for (std::string_view line : lines) {
      const size_t at = h.script().text.bytes.find("\n" + sjis(line));
      h.script().readLines.keys.insert(displayLineKey(h.script(), static_cast<int32_t>(at + 1)));
    }
  }
  static int clickSounds(ScriptHarness& h) {
    int n = 0;
    for (const std::string& line : h.lines("sound")) n += line.find("\tplay\t") != std::string::npos;
    return n;
  }

  ScopedEnv font_{"ZORV_FONT_FILE", kIpaGothic};
  GameFolder folder_;
};

// 既読スキップ passes the read lines and stops at the first unread one; it has ended there, so the
// read line after it waits for the reader again.
TEST_F(Reading, TheMenusReadSkipStopsAtTheFirstUnreadLineAndEndsThere) {
  const std::string text = game("あ@\nい@\nう@\nえ@");
  ScriptHarness h("sleep 300\nmenu " + std::to_string(menu::kReadSkip) + "\nsleep 300\nclick 320 240\nsleep 300\nclick 320 240\n",
                  1000);
  markRead(h, text, {"あ", "い", "え"});
  EXPECT_TRUE(h.run().ended);
  EXPECT_EQ(h.lines("text").size(), 4u);
  EXPECT_EQ(clickSounds(h), 2);  // う and え waited for a click; あ and い did not
  EXPECT_FALSE(h.engine().reader.readSkip);
}

// Ctrl held skips read lines but not a `click` (only a click ends it), and not an unread line; the
// read line after the `click` is skipped again while Ctrl is still held.
TEST_F(Reading, CtrlSkipsReadLinesButStopsAtAClickOnlyWaitAndAtUnreadText) {
  const std::string text = game("あ@\nclick\nい@\nう@");
  ScriptHarness h("sleep 300\nkey ctrl down\nsleep 300\nclick 320 240\nsleep 300\nclick 320 240\n", 1000);
  markRead(h, text, {"あ", "い"});
  EXPECT_TRUE(h.run().ended);
  EXPECT_EQ(clickSounds(h), 2);  // the `click` and う
  EXPECT_TRUE(h.engine().reader.ctrlHeld);
}

// Going back stops at the oldest page kept: ten pages back from page 12 is page 2, and an eleventh
// Backspace finds no page and changes nothing. 前のページへ goes back as Backspace does.
TEST_F(Reading, TheReaderGoesBackAtMostTenPages) {
  std::string body = "mov %0,0\n";
  for (int page = 1; page <= 12; ++page) body += "inc %0\n頁%0\\\n";
  std::string tape;
  for (int page = 1; page < 12; ++page) tape += "sleep 300\nclick 320 240\n";
  for (int back = 0; back < 11; ++back) tape += "sleep 300\nkey backspace down\nkey backspace up\n";
  tape += "sleep 300\nclick 320 240\nsleep 300\nmenu " + std::to_string(menu::kBackPage) + "\n";
  ScriptHarness h(tape, 1000);
  h.run(game(body));
  EXPECT_EQ(h.lines("back"), std::vector<std::string>(11, "1"));
  const std::vector<std::string> texts = h.lines("text");
  ASSERT_GE(texts.size(), 3u);
  // Page 2 again after the tenth, page 3 on the click, page 2 once more by the menu.
  EXPECT_EQ(texts[texts.size() - 3], "頁２\\");
  EXPECT_EQ(texts[texts.size() - 2], "頁３\\");
  EXPECT_EQ(texts.back(), "頁２\\");
}

}  // namespace
}  // namespace zorv::testing
