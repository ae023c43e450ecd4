#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/message.h"
#include "platform/services.h"
#include "platform/temp_folder.h"
#include "platform/window.h"

namespace zorv::engine {

// The state this subsystem owns inside the one Engine object.
struct HostState {
  std::unique_ptr<platform::InstanceLock> instanceLock;  // windowed runs: held while the program runs
  std::unique_ptr<platform::InstanceLock> folderLock;    // every run: the game folder, held likewise
  std::unique_ptr<platform::RunFolder> runFolder;        // every run: its own temporary folder

  bool menuHidden = false;  // in full screen: the menu bar is detached until the pointer nears the top
  std::string modeShown;    // the notice or reading mode the strip and the title show (Shift-JIS), empty for none
  // The cursor `mousecursor` set (shown over the picture only), or none for the arrow.
  std::shared_ptr<const platform::CursorImage> scriptCursor;

  // The font menu (its faces are the reader's state): listed once per program run.
  bool fontsListed = false;
  int32_t checkedFontItem = 40004;  // the font item with the check mark: "default" at start
};

}  // namespace zorv::engine
