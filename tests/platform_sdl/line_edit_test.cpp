/*
 * Types UTF-8 into a LineEdit and checks the Shift-JIS text it holds, covering the length limit,
 * the digits-only mode and deletion by whole characters.
 */
#include "platform/sdl/line_edit.h"

#include <gtest/gtest.h>

namespace zorv::platform {
namespace {

TEST(LineEdit, TypingKeepsWholeCharactersWithinTheLimit) {
  struct Case {
    const char* name;
    const char* initial;
    // Counted in Shift-JIS bytes: with 3, "a" and one two-byte character fill the line, so the
    // second is dropped.
    size_t max;
    bool digits;
    const char* typed;  // UTF-8
    const char* want;   // Shift-JIS
  } cases[] = {
      {"ascii", "", 255, false, "abc", "abc"},
      {"two-byte characters", "", 255, false, "a\xE3\x81\x82", "a\x82\xa0"},
      {"a two-byte character that does not fit is dropped whole", "", 3, false,
       "a\xE3\x81\x82\xE3\x81\x84", "a\x82\xa0"},
      {"the start text counts", "ab", 3, false, "cd", "abc"},
      {"digits and a leading minus only", "", 255, true, "-12a3-\xE3\x81\x82", "-123"},
      {"a minus after a digit is refused", "1", 255, true, "-2", "12"},
      {"control characters are not text", "", 255, false, "a\tb\r", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineEdit e(c.initial, c.max, c.digits);
    e.type(c.typed);
    EXPECT_EQ(e.text(), c.want);
  }
}

TEST(LineEdit, BackspaceRemovesOneCharacter) {
  LineEdit e("a\x82\xa0", 255, false);  // "aあ"
  // The last character is the two bytes 82 A0, so this one call shortens the text from three bytes
  // to one; removing a single byte would leave a lone lead byte.
  e.backspace();
  EXPECT_EQ(e.text(), "a");
  e.backspace();
  EXPECT_EQ(e.text(), "");
  e.backspace();  // nothing left: no harm
  EXPECT_EQ(e.text(), "");
}

}  // namespace
}  // namespace zorv::platform
