// The pieces the language server reads an editor's messages with: columns converted between the
// editor's UTF-16 and the checker's Shift-JIS, the base layer's framing on bytes that arrive in any
// pieces or not at all as they should, and the command rows written out for a reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sjis.h"
#include "tools/zorvel-check/command_words.h"
#include "tools/zorvel-check/lsp_wire.h"
#include "tools/zorvel-check/scenario_text.h"

namespace zorv::testing {
namespace {

using check::MessageReader;
using check::ScenarioText;

// One line of kana, half-width kana, ASCII and a character outside the basic plane: for each UTF-16
// column the byte column, and back.
TEST(ScenarioText, ColumnsOfEveryKindOfCharacter) {
  // "あ" 2 bytes 1 unit, "ｶ" 1 byte 1 unit, "x" 1 and 1, "😀" ('?' in Shift-JIS) 1 byte 2 units.
  const ScenarioText t = ScenarioText::fromEditor("あｶx😀y");
  ASSERT_EQ(t.sjisLine(0), utf8ToSjis("あｶx") + "?y");
  struct Case {
    int unit, byte;
  };
  for (const Case c : {Case{0, 0}, Case{1, 2}, Case{2, 3}, Case{3, 4}, Case{5, 5}, Case{6, 6}}) {
    EXPECT_EQ(t.byteColumn(0, c.unit), c.byte) << c.unit;
    EXPECT_EQ(t.utf16Column(0, c.byte), c.unit) << c.byte;
  }
  // Inside a character: its start. Past the end: the end.
  EXPECT_EQ(t.utf16Column(0, 1), 0);
  EXPECT_EQ(t.byteColumn(0, 4), 4);
  EXPECT_EQ(t.utf16Column(0, 99), 6);
  ASSERT_EQ(t.lost().size(), 1u);
  EXPECT_EQ(t.lost()[0].column, 3);
  EXPECT_EQ(t.lost()[0].length, 2);
}

TEST(ScenarioText, LinesEndAsTheEditorCountsThem) {
  const ScenarioText t = ScenarioText::fromEditor("a\r\nい\rう\nend");
  EXPECT_EQ(t.sjis(), utf8ToSjis("a\nい\nう\nend"));
  EXPECT_EQ(t.lineCount(), 4);
  EXPECT_EQ(t.utf16Column(2, 2), 1);
  // A file from disk: what the editor decodes it to, a byte it cannot read as one character.
  const ScenarioText disk = ScenarioText::fromSjis(utf8ToSjis("二つ") + "\x81" + "\nok");
  EXPECT_EQ(disk.utf16Column(0, 4), 2);
  EXPECT_EQ(disk.utf16Column(0, 5), 3);
  EXPECT_EQ(disk.sjisLine(1), "ok");
  EXPECT_EQ(disk.sjisLine(7), "");
}

// Everything the reader gives back for `bytes` fed in pieces of `piece` bytes.
std::vector<std::string> readAll(const std::string& bytes, size_t piece) {
  MessageReader r;
  std::vector<std::string> out;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    r.feed(std::string_view(bytes).substr(at, piece));
    std::string body, why;
    for (MessageReader::Got g; (g = r.next(body, why)) != MessageReader::Got::Nothing;) {
      out.push_back(g == MessageReader::Got::Message ? body : "garbage: " + why);
    }
  }
  return out;
}

TEST(MessageReader, WholeMessagesFromAnyPiecesAndGarbageSkipped) {
  const std::string two = check::framed("{\"a\":1}") + "content-length:  2 \r\nContent-Type: x\r\n\r\n{}";
  for (size_t piece : {1u, 3u, 1000u}) {
    EXPECT_EQ(readAll(two, piece), (std::vector<std::string>{"{\"a\":1}", "{}"})) << piece;
  }
  struct Case {
    std::string bytes;
    std::vector<std::string> got;
  };
  const Case cases[] = {
      {"Content-Length: x1\r\n\r\n" + check::framed("[]"), {"garbage: a message without a valid Content-Length", "[]"}},
      {"X: 1\r\n\r\n" + check::framed("[]"), {"garbage: a message without a valid Content-Length", "[]"}},
      {"Content-Length: 99999999999\r\n\r\n" + check::framed("[]"),
       {"garbage: a message of 99999999999 bytes (at most 67108864)", "[]"}},
      {"Content-Length: 184467440737095516160\r\n\r\n", {"garbage: a message without a valid Content-Length"}},
      {std::string(9000, 'x'), {"garbage: headers of more than 8192 bytes without an end"}},
      {"Content-Length: 10\r\n\r\n{}", {}},  // still waiting for the rest
  };
  for (const Case& c : cases) EXPECT_EQ(readAll(c.bytes, 4096), c.got) << c.bytes.substr(0, 40);
}

TEST(FileUris, PathsBackAndForth) {
  EXPECT_EQ(check::uriOfPath("/tmp/ゲーム 1/0.txt"), "file:///tmp/%E3%82%B2%E3%83%BC%E3%83%A0%201/0.txt");
  EXPECT_EQ(check::pathOfUri("file:///tmp/%E3%82%B2%E3%83%BC%E3%83%A0%201/0.txt"), "/tmp/ゲーム 1/0.txt");
  EXPECT_EQ(check::pathOfUri("file://localhost/a%2fb"), "/a/b");
  EXPECT_EQ(check::pathOfUri("FILE:///a%"), "/a%");
  EXPECT_EQ(check::pathOfUri("untitled:Untitled-1"), std::nullopt);
  EXPECT_EQ(check::pathOfUri("file://elsewhere/a"), std::nullopt);
  EXPECT_EQ(check::pathOfUri("file:///a%00b"), std::nullopt);
}

TEST(CommandWords, RowsWrittenOutForAReader) {
  EXPECT_EQ(check::describeOperands("(c|=black/white|i),e"), "(#rrggbb|black/white|image),effect[,duration[,mask]]");
  EXPECT_EQ(check::describeOperands("{^s,^l}"), "{string,*label}");
  EXPECT_EQ(check::describeOperands("=+off|u"), "off|cursor");
  const check::CommandWord* gosub = check::findCommandWord("gosub");
  ASSERT_NE(gosub, nullptr);
  EXPECT_EQ(gosub->operands, "*label");
  EXPECT_EQ(check::findCommandWord("gosubx"), nullptr);
}

}  // namespace
}  // namespace zorv::testing
