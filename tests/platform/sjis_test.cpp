// Shift-JIS at the boundary: real prose converts exactly, and broken bytes become U+FFFD without
// swallowing the text around them.
#include "common/sjis.h"

#include <climits>

#include <gtest/gtest.h>

#include "common/byte_io.h"

namespace zorv {
namespace {

std::string fixture(const std::string& name) {
  auto bytes = readFile(std::string(ZORV_SOURCE_DIR) + "/tests/platform/data/" + name);
  EXPECT_TRUE(bytes) << name;
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The opening of a public-domain story: ruby marks, editorial notes, full-width punctuation, CRLF.
TEST(Sjis, RealProseConvertsBothWays) {
  std::string sjis = fixture("rashomon_opening.sjis.txt");
  std::string utf8 = fixture("rashomon_opening.utf8.txt");
  ASSERT_GT(sjis.size(), 6000u);
  EXPECT_EQ(sjisToUtf8(sjis), utf8);
  EXPECT_EQ(utf8ToSjis(utf8), sjis);
  // Long conversions go through the converter's buffer in pieces; a piece boundary must not split a
  // character.
  std::string longText;
  for (int i = 0; i < 20; ++i) longText += sjis;
  EXPECT_EQ(sjisToUtf8(longText).size(), 20 * utf8.size());
}

TEST(Sjis, BrokenBytesBecomeReplacementCharacters) {
  const std::string R = "\xEF\xBF\xBD";
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"\xb1\xdd", "\xEF\xBD\xB1\xEF\xBE\x9D"},  // half-width katakana are single bytes
      {"a\x82", "a" + R},                        // a lead byte cut off at the end
      {"\x82\xa0\x82", "\xE3\x81\x82" + R},
      {"\x82 b", R + " b"},                      // a lead byte before a byte that cannot follow it
      {"\x82\x0a", R + "\n"},
      {"\x80x", R + "x"},                         // bytes that are no character at all
      {"\xfd\xfe\xff", R + R + R},
      {"\x85\x40z", R + "z"},                     // a well-formed pair with no character assigned
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(sjisToUtf8(in), out) << ::testing::PrintToString(in);
}

TEST(Sjis, Utf8ThatShiftJisCannotHoldBecomesQuestionMarks) {
  const std::pair<std::string, std::string> cases[] = {
      {"テスト", "\x83\x65\x83\x58\x83\x67"},
      {"caf\xC3\xA9!", "caf?!"},          // é has no Shift-JIS code
      {"a\xC3", "a?"},                    // cut off
      {"\xE3\x81x", "?x"},                // cut off before another character
      {"\xFF\xFE", "??"},
      {"\xF0\x9F\x98\x80.", "?."},        // outside the basic plane
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(utf8ToSjis(in), out) << ::testing::PrintToString(in);
}

TEST(Sjis, LowerCasingLeavesTrailBytesAlone) {
  // "ア" is 0x83 0x41: its trail byte is 'A'.
  EXPECT_EQ(asciiLower("BG \x83\x41X"), "bg \x83\x41x");
  EXPECT_EQ(asciiLower("\x83\x41", false), "\x83\x61");
  EXPECT_EQ(asciiLower("END\x83"), "end\x83") << "a lead byte at the end reads nothing past it";
}

TEST(Sjis, FullWidthNumbers) {
  EXPECT_EQ(fullWidthNumber(0), "\x82\x4f");
  EXPECT_EQ(fullWidthNumber(109), "\x82\x50\x82\x4f\x82\x58");
  EXPECT_EQ(fullWidthNumber(-7), "\x81\x7c\x82\x56");
  EXPECT_EQ(sjisToUtf8(fullWidthNumber(INT_MIN)), "－２１４７４８３６４８");
  EXPECT_EQ(fullWidthDigitValue("\x82\x58"), 9);
  EXPECT_EQ(fullWidthDigitValue("\x82\x59"), -1);
  EXPECT_EQ(fullWidthDigitValue("\x82"), -1);
  EXPECT_EQ(fullWidthDigit(10), "");
}

}  // namespace
}  // namespace zorv
