// The messages of the single-threaded window-message model both programs are built on: every wait of
// the engine and the player's main loop take one message at a time and dispatch it to the program's
// window procedure. Backends turn real input (SDL events) or the test tape into these messages.
#pragma once

#include <cstdint>

namespace zorv::platform {

enum class MsgKind : uint8_t {
  // kind          a                      b
  Paint,        // -                      -        generated when the window is invalid and nothing else waits
  Close,        // -                      -        the window's close box (or the tape's `close`)
  Destroy,      // -                      -        the window is being destroyed
  Char,         // character byte         -        typed character: ' ', '\r' (Enter), letters, digits
  Command,      // command id             -        a menu item was chosen
  Timer,        // timer id               -        a window timer is due; at most one pending per id
  MouseMove,    // x                      y        client coordinates in logical pixels (640x480)
  LButtonDown,  // x                      y
  LButtonUp,    // x                      y
  RButtonDown,  // x                      y
  RButtonUp,    // x                      y
  KeyDown,      // key code (see Key)     -
  KeyUp,        // key code               -
  MediaNotify,  // notification code      device   a sound or movie device finished (CD loop, movie end)
  User,         // -                      -        the player's frame message
  Quit,         // exit code              -        ends the message loop
  MouseWheel,   // notches                -        the wheel turned: > 0 away from the reader (up), < 0 down
  FileChanged,  // -                      -        a watched file changed (Platform::takeFileChanges names it)
  Count
};

struct Message {
  MsgKind kind = MsgKind::Paint;
  int32_t a = 0;
  int32_t b = 0;
};

// A set of message kinds, for removeAll() and pending().
using KindSet = uint32_t;
constexpr KindSet kindBit(MsgKind k) { return KindSet{1} << static_cast<unsigned>(k); }
constexpr KindSet kAllKinds = (KindSet{1} << static_cast<unsigned>(MsgKind::Count)) - 1;

// Key codes of KeyDown/KeyUp: the classic virtual-key numbers, so that tables of key handling read as
// their authors wrote them.
namespace key {
constexpr int32_t Backspace = 0x08;
constexpr int32_t Tab = 0x09;
constexpr int32_t Enter = 0x0D;
constexpr int32_t Shift = 0x10;
constexpr int32_t Ctrl = 0x11;
constexpr int32_t Escape = 0x1B;
constexpr int32_t Space = 0x20;
constexpr int32_t PageUp = 0x21;
constexpr int32_t PageDown = 0x22;
constexpr int32_t Left = 0x25;
constexpr int32_t Up = 0x26;
constexpr int32_t Right = 0x27;
constexpr int32_t Down = 0x28;
constexpr int32_t Numpad0 = 0x60;  // Numpad0 + n for keypad digit n (0..9)
constexpr int32_t F5 = 0x74;   // quick save
constexpr int32_t F9 = 0x78;   // quick load
constexpr int32_t F10 = 0x79;  // the SDL window takes it for the menu strip
constexpr int32_t F11 = 0x7A;
// The game pad's own buttons (the others are Enter, Escape, F10 and the arrows): X, Y, the shoulders
// and the view button, in the classic numbers' game pad range.
constexpr int32_t PadRB = 0xC7;
constexpr int32_t PadLB = 0xC8;
constexpr int32_t PadX = 0xC5;
constexpr int32_t PadBack = 0xD0;
// In a KeyDown's b: the key was pressed with Alt held (only Enter is delivered so: Alt+Enter).
constexpr int32_t kWithAlt = 1;
// Letters are their upper-case ASCII codes: 'Z' 0x5A, 'X' 0x58, 'C' 0x43, 'V' 0x56, 'Q' 0x51.
}  // namespace key

// Logical client size of every window of both programs.
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;

}  // namespace zorv::platform
