// What the reader does and has chosen: the input flags the window procedure sets, the reading modes
// and settings of the menu bar. It lives below every subsystem so that the waits of each (text,
// choices, menus, movies) read the same flags and take a click once it has served, without reaching
// up into the host that owns the window procedure. Writers: the host's window procedure and menu bar,
// the waits that take a click, the script commands that switch a reading mode (`autoclick`), and the
// stored settings read back after the define block.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/message.h"

namespace zorv::engine {

inline constexpr int kFontTableSize = 256;

struct ReaderState {
  platform::MsgKind lastMessage = platform::MsgKind::Paint;  // the last message the window procedure saw
  int32_t mouseX = 0, mouseY = 0;

  // Input flags, set by the window procedure and taken by the waits.
  bool clicked = false, rightClicked = false;
  int32_t clickX = 0, clickY = 0;

  // Reading modes and settings switched by the menu bar (autoclick by its command).
  bool skipMode = false, autoMode = false, pageAtATime = false, autoclick = false;
  int textSpeed = 1;  // 0 slow, 1 normal, 2 fast
  bool waveEnabled = true;
  bool fullScreen = false;
  // The screen menu: text drawn from the font at the window's scale (on), or every pixel of the
  // 640x480 picture enlarged as the game drew it (off).
  bool sharpText = true;

  // The font menu: installed faces by menu command id (0..255), listed once per program run.
  std::array<std::string, kFontTableSize> fontTable;
  std::string menuFontName;  // the reader's chosen face
};

}  // namespace zorv::engine
