// The global variables, settings, file log and configuration files, byte for byte, and their readers
// on files cut short or garbage.
#include "engine/system/system_files.h"

#include <gtest/gtest.h>

#include "common/byte_io.h"
#include "engine/script/variable_store.h"
#include "engine/system/reader_settings.h"
#include "engine/system/system_state.h"

namespace zorv::engine {
namespace {

std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

Environment loadEnvironment(std::string_view bytes) {
  Environment env{9, 9, 9, 9, "stale"};
  std::vector<uint8_t> data = bytesOf(bytes);
  Serializer io = Serializer::loading(data);
  syncEnvironment(io, env);
  return env;
}

TEST(EnvironmentFile, BytesFieldByField) {
  Environment env{1, 0, 2, 1, "\x82\x6c\x82\x72 Font"};  // "ＭＳ Font" in Shift-JIS
  Serializer out = Serializer::saving();
  syncEnvironment(out, env);
  const std::string expected = std::string("\x01\x00\x00\x00", 4)  // full screen
                               + std::string("\x00\x00\x00\x00", 4)  // WAVE enabled: no
                               + std::string("\x02\x00\x00\x00", 4)  // text speed: fast
                               + std::string("\x01\x00\x00\x00", 4)  // page at a time
                               + std::string("\x82\x6c\x82\x72 Font\0", 10);  // font name, NUL-ended
  EXPECT_EQ(out.takeBytes(), bytesOf(expected));

  Environment back = loadEnvironment(expected);
  EXPECT_EQ(back.fullScreen, 1);
  EXPECT_EQ(back.waveEnabled, 0);
  EXPECT_EQ(back.speed, 2);
  EXPECT_EQ(back.pageAtATime, 1);
  EXPECT_EQ(back.fontName, env.fontName);
}

TEST(EnvironmentFile, CutShortOrGarbage) {
  struct Case {
    std::string bytes;
    Environment want;
  };
  const Case cases[] = {
      {"", {0, 0, 0, 0, ""}},
      {std::string("\x01\x00\x00\x00\x01\x00", 6), {1, 0, 0, 0, ""}},  // the second number cut
      {std::string("\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00", 16), {1, 1, 1, 1, ""}},
      // A name without its NUL runs to the end of the file.
      {std::string(16, '\0') + "Gothic", {0, 0, 0, 0, "Gothic"}},
      // Bytes after the name's NUL are ignored.
      {std::string(16, '\xff') + std::string("a\0zzz", 5), {-1, -1, -1, -1, "a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    Environment got = loadEnvironment(c.bytes);
    EXPECT_EQ(got.fullScreen, c.want.fullScreen);
    EXPECT_EQ(got.waveEnabled, c.want.waveEnabled);
    EXPECT_EQ(got.speed, c.want.speed);
    EXPECT_EQ(got.pageAtATime, c.want.pageAtATime);
    EXPECT_EQ(got.fontName, c.want.fontName);
  }
}

TEST(GlobalsFile, OneRecordPerGlobalVariableInOrder) {
  VariableStore vars;
  vars.setNum(5, 77);  // a local variable: not in the file
  vars.setStr(5, "local");
  vars.setNum(200, 7);
  vars.setStr(200, "\x82\xa0" "b");  // "あb"
  vars.setNum(201, -2);
  vars.setNum(4095, 0x01020304);
  vars.setStr(4095, "end");
  Serializer out = Serializer::saving();
  syncGlobals(out, vars);
  std::vector<uint8_t> bytes = out.takeBytes();
  // 3,896 records of a number and a string; all but three strings empty (just their NUL).
  ASSERT_EQ(bytes.size(), 3896u * 5 + 3 + 3);
  const std::string head = std::string("\x07\x00\x00\x00", 4)        // %200
                           + std::string("\x82\xa0" "b\0", 4)        // $200
                           + std::string("\xfe\xff\xff\xff", 4)      // %201
                           + std::string("\0", 1)                    // $201
                           + std::string("\x00\x00\x00\x00\0", 5);  // %202, $202
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 18), bytesOf(head));
  const std::string tail = std::string("\x04\x03\x02\x01", 4) + std::string("end\0", 4);  // %4095, $4095
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()), bytesOf(tail));

  VariableStore back;
  back.setNum(5, 1);
  Serializer in = Serializer::loading(bytes);
  syncGlobals(in, back);
  EXPECT_EQ(back.num(5), 1);  // locals untouched
  for (int32_t v = 200; v < 4096; ++v) {
    ASSERT_EQ(back.num(v), vars.num(v)) << v;
    ASSERT_EQ(back.str(v), vars.str(v)) << v;
  }
}

TEST(GlobalsFile, AShortFileClearsTheRest) {
  VariableStore vars;
  for (int32_t v = 200; v < 4096; ++v) {
    vars.setNum(v, v);
    vars.setStr(v, "old");
  }
  // %200 = 3, $200 = "x", %201 = 4, then a string cut off before its NUL.
  const std::vector<uint8_t> bytes = bytesOf(std::string("\x03\x00\x00\x00x\0\x04\x00\x00\x00" "cut\x01\x02\x03\x04\x05", 19));
  Serializer in = Serializer::loading(bytes);
  syncGlobals(in, vars);
  EXPECT_EQ(vars.num(200), 3);
  EXPECT_EQ(vars.str(200), "x");
  EXPECT_EQ(vars.num(201), 4);
  EXPECT_EQ(vars.str(201), "cut\x01\x02\x03\x04\x05");
  // The bytes of the cut string are not read again as the next number.
  for (int32_t v = 202; v < 4096; ++v) {
    ASSERT_EQ(vars.num(v), 0) << v;
    ASSERT_EQ(vars.str(v), "") << v;
  }
}

TEST(FileLogFile, CountThenScrambledNamesInQuotes) {
  // The second name holds the bytes that scramble to a line feed (0x8E) and to a quote (0xA6).
  const std::vector<std::string> names = {"BG.BMP", "\x8e\xa6\x82\xa0.BMP"};
  std::vector<uint8_t> bytes = formatFileLog(names);
  const std::string expected = "2\n"
                               "\"\xc6\xc3\xaa\xc6\xc9\xd4\"\n"              // "BG.BMP" ^ 0x84
                               "\"\x0a\x22\x06\x24\xaa\xc6\xc9\xd4\"\n";  // the second name ^ 0x84
  EXPECT_EQ(bytes, bytesOf(expected));
  EXPECT_EQ(parseFileLog(bytes, kFileLogCapacity), names);
}

TEST(FileLogFile, GarbageGivesWhatCanBeRead) {
  auto scrambled = [](std::string s) {
    for (char& c : s) c = static_cast<char>(c ^ 0x84);
    return s;
  };
  const std::string a = "\"" + scrambled("A") + "\"\n", b = "\"" + scrambled("B") + "\"\n";
  struct Case {
    std::string bytes;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"", {}},
      {"x\n" + a, {}},                                   // no count
      {"-1\n" + a, {}},                                  // a negative count
      {"1\n" + a + b, {"A"}},                            // no more than the count
      {"5\n" + a + b, {"A", "B"}},                       // a count past the entries
      {"99999999999999999999999\n" + a, {"A"}},          // a count past any number
      {"2\n" + a + "\"" + scrambled("BC"), {"A"}},       // the last entry cut off
      {"2\r\n" + a + "\r" + b, {"A", "B"}},              // carriage returns before the quotes
      {"1\n\"" + scrambled("A") + "\"", {"A"}},          // the last line feed missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(parseFileLog(bytesOf(c.bytes), kFileLogCapacity), c.want);
  }
  EXPECT_EQ(parseFileLog(bytesOf("3\n" + a + b + a), 2), (std::vector<std::string>{"A", "B"}));
}

TEST(FileLogFile, SpellingUpperCasesAsciiLettersOnly) {
  EXPECT_EQ(fileLogSpelling("bg/Pic_1.bmp"), "BG/PIC_1.BMP");
  EXPECT_EQ(fileLogSpelling("\x82\xa0\xe9z"), "\x82\xa0\xe9Z");
}

TEST(ConfigFile, ALineStartingWithCdfadeoff) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},
      {"cdfadeoff\n", true},
      {"cdfadeoff", true},
      {"cdfadeoff=1\r\n", true},
      {"# settings\ncdfadeoff", true},
      {"cdfadeof\n", false},
      {" cdfadeoff\n", false},
      {"CDFADEOFF\n", false},
      {"xcdfadeoff\n", false},
  };
  for (auto [text, want] : cases) {
    EXPECT_EQ(parseConfiguration(bytesOf(text)).cdFadeOff, want) << text;
  }
}

// The reader's volumes: written one line a group, read back the same; a line that is not a group set
// to one of the five steps changes nothing, and the first such line is named.
TEST(VolumeFile, LinesOfTheFiveStepsAndNothingElse) {
  const std::vector<uint8_t> written = formatVolumes({0, 75, 100});
  EXPECT_EQ(std::string(written.begin(), written.end()), "music=0\neffects=75\nmovies=100\n");
  struct Case {
    std::string_view bytes;
    Volumes volumes;
    int badLine;
  } cases[] = {
      {"music=0\neffects=75\nmovies=100\n", {0, 75, 100}, 0},
      {"movies=25\r\n\nmusic=50", {50, 100, 25}, 0},  // CRLF, a blank line, no last line feed
      {"music=50\nmusic=25\n", {25, 100, 100}, 0},      // the last one wins
      {"music=30\neffects=-25\nmovies=1000\n", {100, 100, 100}, 1},
      {"volume=50\nmusic =50\nMUSIC=50\nmusic=50 \neffects=25\n", {100, 25, 100}, 1},
      {std::string_view("\x00\xff=\n=\nmusic=\nmusic=75", 21), {75, 100, 100}, 1},
      {"", {100, 100, 100}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bytes));
    const ParsedVolumes got = parseVolumes(bytesOf(c.bytes));
    EXPECT_EQ(got.volumes, c.volumes);
    EXPECT_EQ(got.badLine, c.badLine);
  }
}

}  // namespace
}  // namespace zorv::engine
