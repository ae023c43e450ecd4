// The input tape of a headless run: a small text format, one event per line, that stands in for the
// person at the keyboard. docs/testing.md describes it for tape authors; this is its reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

namespace zorv::platform {

enum class TapeOp : uint8_t {
  Click,        // x y: move, left down, left up
  RClick,       // x y: move, right down, right up
  Move,         // x y
  Down,         // x y: left button down
  Up,           // x y: left button up
  Wheel,        // code: +1 the wheel turned up one notch, -1 down
  Char,         // code: the character byte
  Key,          // code, down
  Menu,         // code: the command id
  Close,        // the window's close box
  Answer,       // answer: for the next message box
  Input,        // text (UTF-8): for the next input dialog
  InputCancel,  // the next input dialog is cancelled
  Shot,         // text: the picture's name
  Sleep,        // count: milliseconds before the next event
  Frames,       // count: frame messages before the next event
  Pad,          // code: the PadButton, down
  Stick,        // code: 0 the left stick, 1 the right one; x and y: its position in thousandths (-1000..1000)
  Edit,         // text: a file of the current folder; source: the file whose bytes replace it
};

struct TapeEvent {
  TapeOp op = TapeOp::Close;
  int line = 0;  // 1-based line of the tape it came from
  int32_t x = 0, y = 0;
  int32_t code = 0;
  bool down = false;
  uint32_t count = 0;
  Answer answer = Answer::Ok;
  std::string text;
  std::string source;
};

// Sleep and Frames only delay the event after them; every other event is delivered.
constexpr bool isWait(TapeOp op) { return op == TapeOp::Sleep || op == TapeOp::Frames; }

// The events of a tape, or nothing plus "NAME:LINE: what is wrong" for the first bad line.
std::optional<std::vector<TapeEvent>> parseTape(std::string_view text, std::string_view name, std::string* why);

}  // namespace zorv::platform
