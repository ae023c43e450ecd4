// The transcript: escaping, Shift-JIS fields, and lines that reach the file at once.
#include "platform/transcript.h"

#include <gtest/gtest.h>

#include "common/byte_io.h"
#include "tests/support/headless.h"

namespace zorv::platform {
namespace {

TEST(Transcript, EscapesTabAndLineFeedInsideFields) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a\tb", "a\\tb"},
      {"line\nnext\n", "line\\nnext\\n"},
      {"\t\t", "\\t\\t"},
      {"back\\slash", "back\\slash"},  // kept as it is: only TAB and LF would break the line format
      {"cr\r", "cr\r"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Transcript::escape(in), out) << in;
}

TEST(Transcript, WritesOneLinePerNoteWithFieldsConverted) {
  testing::TempFolder dir;
  Transcript t;
  EXPECT_FALSE(t.active());
  t.note("ignored");  // no file yet: nothing happens
  std::string why;
  ASSERT_TRUE(t.open(dir / "t.txt", &why)) << why;
  t.note("tape-end");
  t.note("text", {"a\tb", ""});
  t.noteSjis("msgbox", {"\x83\x65\x83\x58\x83\x67", "\x82\xa0\n\x81"});  // テスト / あ, LF, a cut-off character
  // Read while the transcript is still open: every line is on disk as soon as it is noted.
  auto bytes = readFile(dir / "t.txt");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "tape-end\ntext\ta\\tb\t\nmsgbox\tテスト\tあ\\n\xEF\xBF\xBD\n");

  EXPECT_FALSE(t.open("/nonexistent/t.txt", &why));
  EXPECT_EQ(why, "No such file or directory");
}

}  // namespace
}  // namespace zorv::platform
