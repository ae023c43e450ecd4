#include "platform/headless/tape.h"

#include <array>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/message.h"
#include "platform/pad.h"

namespace zorv::platform {

namespace {

// What follows an event's name on its line.
enum class Operands : uint8_t {
  None,    // nothing
  Point,   // X Y inside the client area
  Char,    // one printable character, `space` or `enter`
  Key,     // a key name, then `down` or `up`
  Id,      // a command id (0..2147483647)
  Count,   // a number of milliseconds or frames
  Answer,  // ok, yes or no
  Text,    // the rest of the line, verbatim (may be empty)
  Name,    // a picture name that is safe as a file name
  Turn,    // up or down
  Pad,     // a pad button's name, then `down` or `up`
  Stick,   // left or right, then X and Y from -1.0 to 1.0
  Files,   // a file name of the game folder, then the file beside the tape that replaces it
};

struct EventRow {
  std::string_view name;
  TapeOp op;
  Operands operands;
};

constexpr std::array<EventRow, 19> kEvents{{
    {"click", TapeOp::Click, Operands::Point},
    {"rclick", TapeOp::RClick, Operands::Point},
    {"move", TapeOp::Move, Operands::Point},
    {"down", TapeOp::Down, Operands::Point},
    {"up", TapeOp::Up, Operands::Point},
    {"wheel", TapeOp::Wheel, Operands::Turn},
    {"char", TapeOp::Char, Operands::Char},
    {"key", TapeOp::Key, Operands::Key},
    {"menu", TapeOp::Menu, Operands::Id},
    {"close", TapeOp::Close, Operands::None},
    {"answer", TapeOp::Answer, Operands::Answer},
    {"input", TapeOp::Input, Operands::Text},
    {"input-cancel", TapeOp::InputCancel, Operands::None},
    {"shot", TapeOp::Shot, Operands::Name},
    {"sleep", TapeOp::Sleep, Operands::Count},
    {"frames", TapeOp::Frames, Operands::Count},
    {"pad", TapeOp::Pad, Operands::Pad},
    {"stick", TapeOp::Stick, Operands::Stick},
    {"edit", TapeOp::Edit, Operands::Files},
}};

// A stick's position: a decimal number from -1 to 1, in thousandths.
bool parseDeflection(std::string_view text, int32_t& out) {
  // Plain decimals only: strtod would also take hexadecimal, "inf" and "nan".
  if (text.find_first_not_of("+-.0123456789") != std::string_view::npos) return false;
  const std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size() || !(v >= -1.0 && v <= 1.0)) return false;
  out = static_cast<int32_t>(std::lround(v * 1000));
  return true;
}

struct KeyRow {
  std::string_view name;
  int32_t code;
};

constexpr std::array<KeyRow, 16> kNamedKeys{{
    {"enter", key::Enter},
    {"tab", key::Tab},
    {"shift", key::Shift},
    {"space", key::Space},
    {"escape", key::Escape},
    {"left", key::Left},
    {"up", key::Up},
    {"right", key::Right},
    {"down", key::Down},
    {"pageup", key::PageUp},
    {"pagedown", key::PageDown},
    {"ctrl", 0x11},
    {"backspace", 0x08},
    {"home", 0x24},
    {"end", 0x23},
    {"delete", 0x2E},
}};

constexpr std::string_view kKeyNames =
    "kp0..kp9, a..z, f1..f12, enter, tab, shift, ctrl, space, escape, backspace, left, up, right, down, "
    "pageup, pagedown, home, end, delete";

// The key code of a tape key name, or -1.
int32_t keyCode(std::string_view name) {
  for (const KeyRow& k : kNamedKeys)
    if (k.name == name) return k.code;
  if (name.size() == 3 && name.substr(0, 2) == "kp" && name[2] >= '0' && name[2] <= '9')
    return key::Numpad0 + (name[2] - '0');
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return name[0] - 'a' + 'A';
  // f1..f12: the function keys' numbers run on from 0x70.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && name.find_first_not_of("0123456789", 1) == std::string_view::npos) {
    const int n = std::stoi(std::string(name.substr(1)));
    if (n >= 1 && n <= 12 && name[1] != '0') return 0x70 + n - 1;
  }
  return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits at runs of blanks, so no word is empty. The views point into s and last only as long as
// its text.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isBlank(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// A decimal number without sign, at most `max`.
bool parseNumber(std::string_view text, uint64_t max, uint64_t& out) {
  // Ten digits are enough for UINT32_MAX (4294967295) and cannot overflow 64 bits, so the sum
  // needs no check before it is compared with max. A zero-padded number longer than ten digits is
  // refused too.
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > max) return false;
  out = v;
  return true;
}

// Picture names become file names in the shots folder, so only plain names are taken: nothing that
// could climb out of the folder or hide the file.
bool isSafeName(std::string_view name) {
  // The leading-dot test refuses '..' as well as hidden files; slashes fail the character test
  // below.
  if (name.empty() || name.size() > 200 || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Reads the operands of one event; an empty result is success, anything else says what is wrong.
std::string readOperands(const EventRow& row, std::string_view rest, TapeEvent& ev) {
  std::vector<std::string_view> w = words(rest);
  std::string name(row.name);
  auto count = [&](size_t n, std::string_view what) -> std::string {
    if (w.size() < n) return name + " needs " + std::string(what);
    if (w.size() > n) return "extra text " + quoted(w[n]) + " after " + name;
    return {};
  };
  std::string err;
  switch (row.operands) {
    case Operands::None:
      return count(0, "");
    case Operands::Point: {
      if (!(err = count(2, "X and Y")).empty()) return err;
      const int32_t limits[2] = {kClientWidth - 1, kClientHeight - 1};
      int32_t* into[2] = {&ev.x, &ev.y};
      for (int i = 0; i < 2; ++i) {
        uint64_t v;
        if (!parseNumber(w[i], UINT32_MAX, v)) return name + ": " + quoted(w[i]) + " is not a number";
        if (v > static_cast<uint64_t>(limits[i]))
          return name + ": " + (i == 0 ? "x " : "y ") + std::string(w[i]) + " is outside 0.." +
                 std::to_string(limits[i]);
        *into[i] = static_cast<int32_t>(v);
      }
      return {};
    }
    case Operands::Char: {
      if (!(err = count(1, "a character, space or enter")).empty()) return err;
      std::string_view c = w[0];
      if (c == "space")
        ev.code = ' ';
      else if (c == "enter")
        ev.code = '\r';
      else if (c.size() == 1 && c[0] > ' ' && c[0] < 0x7F)
        ev.code = static_cast<uint8_t>(c[0]);
      else
        return "char needs one character, space or enter, not " + quoted(c);
      return {};
    }
    case Operands::Key: {
      if (!(err = count(2, "a key name and down or up")).empty()) return err;
      ev.code = keyCode(w[0]);
      if (ev.code < 0) return "unknown key name " + quoted(w[0]) + " (" + std::string(kKeyNames) + ")";
      if (w[1] != "down" && w[1] != "up") return "key needs down or up after the key name, not " + quoted(w[1]);
      ev.down = w[1] == "down";
      return {};
    }
    case Operands::Turn: {
      if (!(err = count(1, "up or down")).empty()) return err;
      if (w[0] != "up" && w[0] != "down") return "wheel needs up or down, not " + quoted(w[0]);
      ev.code = w[0] == "up" ? 1 : -1;
      return {};
    }
    case Operands::Id: {
      if (!(err = count(1, "a command id")).empty()) return err;
      uint64_t v;
      if (!parseNumber(w[0], INT32_MAX, v)) return name + ": " + quoted(w[0]) + " is not a command id";
      ev.code = static_cast<int32_t>(v);
      return {};
    }
    case Operands::Count: {
      if (!(err = count(1, row.op == TapeOp::Sleep ? "a number of milliseconds" : "a number of frames")).empty())
        return err;
      uint64_t v;
      if (!parseNumber(w[0], UINT32_MAX, v)) return name + ": " + quoted(w[0]) + " is not a number";
      ev.count = static_cast<uint32_t>(v);
      return {};
    }
    case Operands::Answer: {
      if (!(err = count(1, "ok, yes or no")).empty()) return err;
      if (w[0] == "ok")
        ev.answer = Answer::Ok;
      else if (w[0] == "yes")
        ev.answer = Answer::Yes;
      else if (w[0] == "no")
        ev.answer = Answer::No;
      else
        return "answer needs ok, yes or no, not " + quoted(w[0]);
      return {};
    }
    case Operands::Text:
      // One blank separates the name from the text; everything after it is the text.
      ev.text = std::string(rest.empty() ? rest : rest.substr(1));
      return {};
    case Operands::Pad: {
      if (!(err = count(2, "a button name and down or up")).empty()) return err;
      const std::optional<PadButton> b = padButtonNamed(w[0]);
      if (!b) return "unknown pad button " + quoted(w[0]) + " (a, b, x, y, lb, rb, start, back, up, down, left, right)";
      if (w[1] != "down" && w[1] != "up") return "pad needs down or up after the button, not " + quoted(w[1]);
      ev.code = static_cast<int32_t>(*b);
      ev.down = w[1] == "down";
      return {};
    }
    case Operands::Stick: {
      if (!(err = count(3, "left or right, then X and Y")).empty()) return err;
      if (w[0] != "left" && w[0] != "right") return "stick needs left or right, not " + quoted(w[0]);
      ev.code = w[0] == "left" ? 0 : 1;
      if (!parseDeflection(w[1], ev.x) || !parseDeflection(w[2], ev.y))
        return "stick: X and Y go from -1.0 to 1.0, not " + quoted(w[1]) + " " + quoted(w[2]);
      return {};
    }
    case Operands::Files:
      // Plain names only, on both sides: an edit touches nothing outside the game folder and takes
      // nothing from outside the tape's.
      if (!(err = count(2, "a file name of the game folder and the file beside the tape that replaces it")).empty())
        return err;
      for (std::string_view n : w)
        if (!isSafeName(n))
          return "edit: " + quoted(n) + " is not a plain file name (letters, digits, '-', '_' and '.', not starting with '.')";
      ev.text = std::string(w[0]);
      ev.source = std::string(w[1]);
      return {};
    case Operands::Name:
      if (!(err = count(1, "a picture name")).empty()) return err;
      if (!isSafeName(w[0]))
        return "shot: " + quoted(w[0]) +
               " is not a picture name (letters, digits, '-', '_' and '.', not starting with '.')";
      ev.text = std::string(w[0]);
      return {};
  }
  return "unreadable";
}

}  // namespace

std::optional<std::vector<TapeEvent>> parseTape(std::string_view text, std::string_view name, std::string* why) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 mark some editors add
  std::vector<TapeEvent> events;
  int lineNo = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;

    // Leading blanks are indentation; trailing blanks and CR are dropped except inside an input text.
    std::string_view line = raw;
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trimBlanks(line).empty() || line.front() == '#') continue;

    size_t nameEnd = 0;
    while (nameEnd < line.size() && !isBlank(line[nameEnd])) ++nameEnd;
    std::string_view word = line.substr(0, nameEnd);
    std::string_view rest = line.substr(nameEnd);

    const EventRow* row = nullptr;
    for (const EventRow& r : kEvents)
      if (r.name == word) row = &r;
    std::string err;
    TapeEvent ev;
    ev.line = lineNo;
    if (row == nullptr) {
      err = "unknown event " + quoted(word);
    } else {
      ev.op = row->op;
      if (row->operands != Operands::Text) rest = trimBlanks(rest);
      err = readOperands(*row, rest, ev);
    }
    if (!err.empty()) {
      if (why) *why = std::string(name) + ":" + std::to_string(lineNo) + ": " + err;
      return std::nullopt;
    }
    // An edit's new text lies beside the tape.
    if (ev.op == TapeOp::Edit && name.find('/') != std::string_view::npos)
      ev.source = std::string(name.substr(0, name.rfind('/') + 1)) + ev.source;
    events.push_back(std::move(ev));
  }
  return events;
}

}  // namespace zorv::platform
