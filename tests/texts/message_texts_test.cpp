// The programs keep their Japanese texts as hand-escaped Shift-JIS, each with its reading in UTF-8
// in a comment beside it (or, for a long text, in the comment lines right above it): the comment is
// what a developer reads and edits, the bytes are what the reader sees. Every such text in the
// sources must decode to exactly its comment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/sjis.h"

namespace zorv {
namespace {

namespace fs = std::filesystem;

// One line's string literals (joined, escapes undone) and its comment, or nothing when a literal
// does not end on the line.
struct Parsed {
  std::string bytes;
  std::optional<std::string> comment;  // after "//", trimmed of ASCII blanks
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Parsed> parseLine(std::string_view line) {
  Parsed out;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
      std::string_view rest = line.substr(i + 2);
      const size_t first = rest.find_first_not_of(" \t");
      rest = first == std::string_view::npos ? "" : rest.substr(first, rest.find_last_not_of(" \t\r") - first + 1);
      out.comment = std::string(rest);
      return out;
    }
    if (c == '\'') {  // a character literal: '"' must not start a string
      const size_t end = line.find('\'', i + (line.substr(i + 1, 1) == "\\" ? 3 : 2));
      if (end == std::string_view::npos) return std::nullopt;
      i = end + 1;
      continue;
    }
    if (c != '"') {
      ++i;
      continue;
    }
    for (++i;; ++i) {
      if (i >= line.size()) return std::nullopt;
      if (line[i] == '"') break;
      if (line[i] != '\\') {
        out.bytes += line[i];
        continue;
      }
      if (++i >= line.size()) return std::nullopt;
      const char e = line[i];
      if (e == 'x') {
        int value = 0;
        while (i + 1 < line.size() && hexDigit(line[i + 1]) >= 0) value = value * 16 + hexDigit(line[++i]);
        out.bytes += static_cast<char>(value);
      } else if (e >= '0' && e <= '7') {
        int value = e - '0';
        for (int n = 0; n < 2 && i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '7'; ++n)
          value = value * 8 + (line[++i] - '0');
        out.bytes += static_cast<char>(value);
      } else {
        out.bytes += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
      }
    }
    ++i;
  }
  return out;
}

// "" when the line holds no escaped Shift-JIS, or holds it with the right reading; else the fault.
// The reading is the comment after the text on its line or, for a text too long for one line, the
// comment lines right above it (`above`), joined by line feeds.
std::string checkLine(std::string_view line, const std::string& above) {
  if (line.find("\\x") == std::string_view::npos) return "";
  std::optional<Parsed> p = parseLine(line);
  if (!p) return "a string that does not end on its line";
  bool sjis = false;
  for (char c : p->bytes) sjis = sjis || static_cast<unsigned char>(c) >= 0x80;
  if (!sjis) return "";
  const std::string reading = sjisToUtf8(p->bytes);
  const std::string comment = p->comment ? *p->comment : above;
  if (comment.empty()) return "the text " + reading + " has no comment";
  // A reading that is hard to see (a blank) may carry a note in brackets after it.
  const bool noted = comment.starts_with(reading + " (") && comment.ends_with(")");
  if (comment != reading && !noted) return "the bytes read " + reading + ", the comment says " + comment;
  return "";
}

// Each fault of a source file, "LINE: FAULT"; `texts` counts the Shift-JIS texts that read right.
std::vector<std::string> checkSource(std::istream& in, size_t* texts = nullptr) {
  std::vector<std::string> faults;
  std::string line, above;
  for (int number = 1; std::getline(in, line); ++number) {
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line.compare(first, 2, "//") == 0) {
      if (!above.empty()) above += '\n';
      above += *parseLine(line)->comment;
      continue;
    }
    const std::string fault = checkLine(line, above);
    if (!fault.empty()) faults.push_back(std::to_string(number) + ": " + fault);
    if (texts && fault.empty() && line.find("\\x") != std::string::npos) ++*texts;
    above.clear();
  }
  return faults;
}

std::vector<std::string> checkSource(const std::string& text) {
  std::istringstream in(text);
  return checkSource(in);
}

TEST(MessageTexts, ALineIsCheckedAgainstItsComment) {
  struct Case {
    const char* line;
    const char* fault;
  };
  const Case cases[] = {
      {R"(inline constexpr std::string_view kOn = "\x83I\x83\x93";  // オン)", ""},
      {R"(inline constexpr std::string_view kOff = "\x83I\x83t";  // オン)", "the bytes read オフ, the comment says オン"},
      // Pieces joined, an escape ended by a closing quote, octal, and the comment's blanks.
      {R"(x = "\x81""B\x81\102" "A";   //   。。A   )", ""},
      {R"(kYes = "\x82\xcd\x82\xa2\x81@";  // はい　)", ""},
      {R"(kNo = "\x82\xa2\x82\xa2\x82\xa6";)", "the text いいえ has no comment"},
      {R"(kBlank = "\x81@";  // 　 (a full-width space))", ""},
      {R"(kBlank = "\x81@";  // (a full-width space))", "the bytes read 　, the comment says (a full-width space)"},
      {R"(x = "\x82\xa0//\x82\xa2";  // あ//い)", ""},
      {R"(if (c == '"') s = "\x82\xa0";  // あ)", ""},
      {R"(plain = "\x41\x42";  // not Shift-JIS at all)", ""},
      {R"(cut = "\x82\xa0)", "a string that does not end on its line"},
      // A lead byte without its trail cannot read as its comment.
      {R"(bad = "\x82";  // あ)", "the bytes read \xEF\xBF\xBD, the comment says あ"},
  };
  for (const Case& c : cases) EXPECT_EQ(checkLine(c.line, ""), c.fault) << c.line;
}

// A long text reads as the comment lines right above it, one line of comment to each line feed; a
// comment further up, or a text with its own comment, takes nothing from them.
TEST(MessageTexts, ALongTextReadsAsTheCommentAboveIt) {
  EXPECT_EQ(checkSource("// あ\n//  い\nk = \"\\x82\\xa0\\n\\x82\\xa2\";\n"), std::vector<std::string>{});
  EXPECT_EQ(checkSource("// あ\nk = \"\\x82\\xa0\\n\\x82\\xa2\";\n"),
            std::vector<std::string>{"2: the bytes read あ\nい, the comment says あ"});
  EXPECT_EQ(checkSource("// あ\n\nk = \"\\x82\\xa0\";\n"), std::vector<std::string>{"3: the text あ has no comment"});
  EXPECT_EQ(checkSource("// A note.\nk = \"\\x82\\xa0\";  // あ\nj = \"\\x82\\xa2\";\n"),
            std::vector<std::string>{"3: the text い has no comment"});
}

TEST(MessageTexts, EveryEscapedTextReadsAsItsComment) {
  size_t texts = 0;
  for (const char* folder : {"engine", "player", "tools", "plugins"}) {
    for (const fs::directory_entry& f : fs::recursive_directory_iterator(fs::path(ZORV_SOURCE_DIR) / folder)) {
      const std::string ext = f.path().extension().string();
      if (!f.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(f.path());
      for (const std::string& fault : checkSource(in, &texts))
        ADD_FAILURE() << fs::relative(f.path(), ZORV_SOURCE_DIR).string() << ":" << fault;
    }
  }
  // None found would mean the walk looked in the wrong place.
  EXPECT_GT(texts, 0u);
}

}  // namespace
}  // namespace zorv
