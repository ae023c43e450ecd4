#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/message.h"
#include "platform/services.h"
#include "platform/window.h"

namespace zorv::engine {

inline constexpr int kFontTableSize = 256;

// The state this subsystem owns inside the one Engine object.
struct HostState {
  std::unique_ptr<platform::InstanceLock> instanceLock;  // held while the program runs
  std::string tempFolder;  // where extracted and temporary files go; empty when it could not be made

  bool fullScreen = false;
  bool menuHidden = false;  // in full screen: the menu bar is detached until the pointer nears the top
  platform::MsgKind lastMessage = platform::MsgKind::Paint;  // the last message the window procedure saw
  int32_t mouseX = 0, mouseY = 0;
  // The cursor `mousecursor` set (shown over the picture only), or none for the arrow.
  std::shared_ptr<const platform::CursorImage> scriptCursor;

  // Input flags, set by the window procedure and taken by the waits.
  bool clicked = false, rightClicked = false;
  int32_t clickX = 0, clickY = 0;

  // Reading modes and settings switched by the menu bar (autoclick by its command).
  bool skipMode = false, autoMode = false, pageAtATime = false, autoclick = false;
  int textSpeed = 1;  // 0 slow, 1 normal, 2 fast
  bool waveEnabled = true;

  // The font menu: installed faces by menu command id (0..255), listed once per program run.
  std::array<std::string, kFontTableSize> fontTable;
  bool fontsListed = false;
  int32_t checkedFontItem = 40004;  // the font item with the check mark: "default" at start
  std::string menuFontName;      // the reader's chosen face
  std::string defaultFontName;   // set by `defaultfont`
  bool modeExt = false;          // `mode_ext` keeps the auto-mode item on the menu bar
};

}  // namespace zorv::engine
