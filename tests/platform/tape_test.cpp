// Reading tapes: every event's operands, and a clear error naming the line for each kind of mistake.
#include "platform/headless/tape.h"

#include <gtest/gtest.h>

namespace zorv::platform {
namespace {

// Feeds short texts to parseTape and checks both outcomes: a list of events compared field by
// field, or no list and one exact error text. Two helpers split the work, one expecting success
// and the other failure, and both pass the name "t.tape", which the parser puts in front of its
// errors. The tests are tables, so a new event or a new mistake is usually one more row. Nothing
// is played here; only the reading of the text is tested.
std::vector<TapeEvent> parsed(const std::string& text) {
  std::string why;
  auto events = parseTape(text, "t.tape", &why);
  EXPECT_TRUE(events) << why;
  // After a failure the caller gets an empty list, so its own size check stops the test instead of
  // an empty optional being used.
  return events ? *events : std::vector<TapeEvent>{};
}

// Expects a refusal and hands back the message parseTape wrote. EXPECT is needed here because the
// library's ASSERT macros return without a value and do not compile in a function that has a
// result.
std::string errorOf(const std::string& text) {
  std::string why;
  EXPECT_FALSE(parseTape(text, "t.tape", &why)) << text;
  return why;
}

TEST(TapeReader, ReadsEveryEventWithItsOperands) {
  // Holds every field of an event, so a row also says that the fields its event does not use keep
  // their defaults. A parser that left a stray value in one of them would fail.
  struct Case {
    const char* line;
    TapeOp op;
    // For a stick x and y are thousandths, so -1.0 is -1000 and 0.25 is 250. The meaning of code
    // depends on op: character, virtual key, wheel step of 1 or -1, menu id, pad button or stick
    // side, with 0 for left and 1 for right. A pad button's number is its place in the list that
    // the error text shows, from a at 0 to right at 11.
    int32_t x, y, code;
    // Set for a key or pad button that is pressed. The mouse event Down leaves it false, since its
    // op already says so.
    bool down;
    // Milliseconds for sleep and a number of frames for frames. It is unsigned, so 4294967295
    // still fits.
    uint32_t count;
    Answer answer;
    // Used by input and shot. Input drops one separator and keeps every blank after it, also at
    // the end, while the other events accept repeated blanks between words.
    const char* text;
  };
  // A '#' starts a comment only at the beginning of a line, so "char #" and "input # kept" take it
  // as data. In "key down up" the first word names the arrow key and the second is the direction.
  // Letter keys are written in lower case but give the upper case code, z being 0x5A, and numbered
  // keys count up from the first: kp4 is 0x60 + 4 and f12 is 0x70 + 11.
  const Case cases[] = {
      {"click 0 0", TapeOp::Click, 0, 0, 0, false, 0, Answer::Ok, ""},
      {"rclick 639 479", TapeOp::RClick, 639, 479, 0, false, 0, Answer::Ok, ""},
      {"move 320 240", TapeOp::Move, 320, 240, 0, false, 0, Answer::Ok, ""},
      {"down 1 2", TapeOp::Down, 1, 2, 0, false, 0, Answer::Ok, ""},
      {"up\t3\t4", TapeOp::Up, 3, 4, 0, false, 0, Answer::Ok, ""},
      {"char a", TapeOp::Char, 0, 0, 'a', false, 0, Answer::Ok, ""},
      {"char #", TapeOp::Char, 0, 0, '#', false, 0, Answer::Ok, ""},
      {"char space", TapeOp::Char, 0, 0, 32, false, 0, Answer::Ok, ""},
      {"char enter", TapeOp::Char, 0, 0, 13, false, 0, Answer::Ok, ""},
      {"key kp4 down", TapeOp::Key, 0, 0, 0x64, true, 0, Answer::Ok, ""},
      {"key kp0 up", TapeOp::Key, 0, 0, 0x60, false, 0, Answer::Ok, ""},
      {"key z down", TapeOp::Key, 0, 0, 0x5A, true, 0, Answer::Ok, ""},
      {"key q up", TapeOp::Key, 0, 0, 0x51, false, 0, Answer::Ok, ""},
      {"key enter down", TapeOp::Key, 0, 0, 0x0D, true, 0, Answer::Ok, ""},
      {"key left down", TapeOp::Key, 0, 0, 0x25, true, 0, Answer::Ok, ""},
      {"key down up", TapeOp::Key, 0, 0, 0x28, false, 0, Answer::Ok, ""},
      {"key tab down", TapeOp::Key, 0, 0, 0x09, true, 0, Answer::Ok, ""},
      {"key shift up", TapeOp::Key, 0, 0, 0x10, false, 0, Answer::Ok, ""},
      {"key pageup down", TapeOp::Key, 0, 0, 0x21, true, 0, Answer::Ok, ""},
      {"key ctrl down", TapeOp::Key, 0, 0, 0x11, true, 0, Answer::Ok, ""},
      {"key ctrl up", TapeOp::Key, 0, 0, 0x11, false, 0, Answer::Ok, ""},
      {"key backspace down", TapeOp::Key, 0, 0, 0x08, true, 0, Answer::Ok, ""},
      {"key home down", TapeOp::Key, 0, 0, 0x24, true, 0, Answer::Ok, ""},
      {"key end down", TapeOp::Key, 0, 0, 0x23, true, 0, Answer::Ok, ""},
      {"key delete up", TapeOp::Key, 0, 0, 0x2E, false, 0, Answer::Ok, ""},
      {"key f1 down", TapeOp::Key, 0, 0, 0x70, true, 0, Answer::Ok, ""},
      {"key f5 down", TapeOp::Key, 0, 0, 0x74, true, 0, Answer::Ok, ""},
      {"key f12 up", TapeOp::Key, 0, 0, 0x7B, false, 0, Answer::Ok, ""},
      {"key pagedown up", TapeOp::Key, 0, 0, 0x22, false, 0, Answer::Ok, ""},
      {"wheel up", TapeOp::Wheel, 0, 0, 1, false, 0, Answer::Ok, ""},
      {"wheel  down ", TapeOp::Wheel, 0, 0, -1, false, 0, Answer::Ok, ""},
      {"menu 40001", TapeOp::Menu, 0, 0, 40001, false, 0, Answer::Ok, ""},
      {"pad a down", TapeOp::Pad, 0, 0, 0, true, 0, Answer::Ok, ""},
      {"pad right up", TapeOp::Pad, 0, 0, 11, false, 0, Answer::Ok, ""},
      {"stick left -1.0 0.25", TapeOp::Stick, -1000, 250, 0, false, 0, Answer::Ok, ""},
      {"stick right 0.5 -0.333", TapeOp::Stick, 500, -333, 1, false, 0, Answer::Ok, ""},
      {"close", TapeOp::Close, 0, 0, 0, false, 0, Answer::Ok, ""},
      {"answer no", TapeOp::Answer, 0, 0, 0, false, 0, Answer::No, ""},
      {"answer yes", TapeOp::Answer, 0, 0, 0, false, 0, Answer::Yes, ""},
      {"input  two  spaces ", TapeOp::Input, 0, 0, 0, false, 0, Answer::Ok, " two  spaces "},
      {"input", TapeOp::Input, 0, 0, 0, false, 0, Answer::Ok, ""},
      {"input # kept", TapeOp::Input, 0, 0, 0, false, 0, Answer::Ok, "# kept"},
      {"input-cancel", TapeOp::InputCancel, 0, 0, 0, false, 0, Answer::Ok, ""},
      {"shot title_screen-2.a", TapeOp::Shot, 0, 0, 0, false, 0, Answer::Ok, "title_screen-2.a"},
      {"sleep 4294967295", TapeOp::Sleep, 0, 0, 0, false, 4294967295u, Answer::Ok, ""},
      {"frames 3", TapeOp::Frames, 0, 0, 0, false, 3, Answer::Ok, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto events = parsed(c.line);
    // Has to be fatal, because the next line takes the first element.
    ASSERT_EQ(events.size(), 1u);
    const TapeEvent& e = events[0];
    EXPECT_EQ(e.op, c.op);
    EXPECT_EQ(e.x, c.x);
    EXPECT_EQ(e.y, c.y);
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.down, c.down);
    EXPECT_EQ(e.count, c.count);
    EXPECT_EQ(e.answer, c.answer);
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(e.line, 1);
  }
}

TEST(TapeReader, SkipsCommentsAndBlankLinesAndCountsLinesForErrors) {
  // The text opens with a UTF-8 byte order mark. Unless it is skipped, the first line would not
  // begin with '#' and would be read as an unknown event.
  auto events = parsed("\xEF\xBB\xBF# a tape\r\n\r\n   click 1 2\r\n\t# indented comment\n  \nclose\ninput x\r\n");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].line, 3);
  EXPECT_EQ(events[1].line, 6);
  EXPECT_EQ(events[2].text, "x") << "the line end's CR is no part of the text";
  // A tape without events is valid, and gives an empty list and no error.
  EXPECT_TRUE(parsed("").empty());
  EXPECT_TRUE(parsed("# nothing but comments\n").empty());
}

TEST(TapeReader, ABadLineGivesItsNameLineAndWhatIsWrong) {
  // Several rows sit just past a limit: x 640 and y 480 are one beyond the client area, 2147483648
  // is one more than a signed 32-bit id can hold, and 4294967296 one more than an unsigned count.
  // A number too large for its type is reported as no number, and so is a coordinate with a minus
  // sign. Event and key names are matched exactly, so "Click", "Z" and "f01" are unknown. Picture
  // and file names may hold no slash and no leading dot, which keeps them to plain names within
  // one folder. Hexadecimal such as 0x1 is refused for sticks, although strtod would read it.
  const std::pair<const char*, const char*> cases[] = {
      {"clik 1 2", "unknown event 'clik'"},
      {"Click 1 2", "unknown event 'Click'"},
      {"click 1", "click needs X and Y"},
      {"click", "click needs X and Y"},
      {"click 1 2 3", "extra text '3' after click"},
      {"click 640 0", "click: x 640 is outside 0..639"},
      {"move 0 480", "move: y 480 is outside 0..479"},
      {"rclick -1 5", "rclick: '-1' is not a number"},
      {"down 1 2x", "down: '2x' is not a number"},
      {"up 99999999999 1", "up: '99999999999' is not a number"},
      {"char", "char needs a character, space or enter"},
      {"char ab", "char needs one character, space or enter, not 'ab'"},
      {"char a b", "extra text 'b' after char"},
      {"key kp10 down", "unknown key name 'kp10' (kp0..kp9, a..z, f1..f12, enter, tab, shift, ctrl, space, escape, backspace, left, up, right, down, pageup, pagedown, home, end, delete)"},
      {"key Z down", "unknown key name 'Z' (kp0..kp9, a..z, f1..f12, enter, tab, shift, ctrl, space, escape, backspace, left, up, right, down, pageup, pagedown, home, end, delete)"},
      {"key f13 down", "unknown key name 'f13' (kp0..kp9, a..z, f1..f12, enter, tab, shift, ctrl, space, escape, backspace, left, up, right, down, pageup, pagedown, home, end, delete)"},
      {"key f0 down", "unknown key name 'f0' (kp0..kp9, a..z, f1..f12, enter, tab, shift, ctrl, space, escape, backspace, left, up, right, down, pageup, pagedown, home, end, delete)"},
      {"key f01 down", "unknown key name 'f01' (kp0..kp9, a..z, f1..f12, enter, tab, shift, ctrl, space, escape, backspace, left, up, right, down, pageup, pagedown, home, end, delete)"},
      {"key z press", "key needs down or up after the key name, not 'press'"},
      {"key z", "key needs a key name and down or up"},
      {"wheel", "wheel needs up or down"},
      {"wheel left", "wheel needs up or down, not 'left'"},
      {"wheel up 2", "extra text '2' after wheel"},
      {"menu", "menu needs a command id"},
      {"menu 2147483648", "menu: '2147483648' is not a command id"},
      {"close now", "extra text 'now' after close"},
      {"input-cancel please", "extra text 'please' after input-cancel"},
      {"answer maybe", "answer needs ok, yes or no, not 'maybe'"},
      {"answer", "answer needs ok, yes or no"},
      {"shot ../up", "shot: '../up' is not a picture name (letters, digits, '-', '_' and '.', not starting with '.')"},
      {"shot .hidden", "shot: '.hidden' is not a picture name (letters, digits, '-', '_' and '.', not starting with '.')"},
      {"shot a/b", "shot: 'a/b' is not a picture name (letters, digits, '-', '_' and '.', not starting with '.')"},
      {"shot", "shot needs a picture name"},
      {"edit 0.txt", "edit needs a file name of the game folder and the file beside the tape that replaces it"},
      {"edit ../0.txt new.txt", "edit: '../0.txt' is not a plain file name (letters, digits, '-', '_' and '.', not starting with '.')"},
      {"edit 0.txt /etc/passwd", "edit: '/etc/passwd' is not a plain file name (letters, digits, '-', '_' and '.', not starting with '.')"},
      {"sleep", "sleep needs a number of milliseconds"},
      {"sleep 4294967296", "sleep: '4294967296' is not a number"},
      {"frames ten", "frames: 'ten' is not a number"},
      {"pad c down", "unknown pad button 'c' (a, b, x, y, lb, rb, start, back, up, down, left, right)"},
      {"pad a", "pad needs a button name and down or up"},
      {"pad a press", "pad needs down or up after the button, not 'press'"},
      {"stick middle 0 0", "stick needs left or right, not 'middle'"},
      {"stick left 1.5 0", "stick: X and Y go from -1.0 to 1.0, not '1.5' '0'"},
      {"stick right 0x1 0", "stick: X and Y go from -1.0 to 1.0, not '0x1' '0'"},
      {"stick left 0", "stick needs left or right, then X and Y"},
  };
  // Whole messages are compared, including the lists of valid key and button names, so a name
  // added to the parser has to be added to these rows as well.
  for (const auto& [line, what] : cases) {
    // A good line first, so the error must count to line 2.
    EXPECT_EQ(errorOf(std::string("close\n") + line + "\n"), std::string("t.tape:2: ") + what) << line;
  }
}

}  // namespace
}  // namespace zorv::platform
