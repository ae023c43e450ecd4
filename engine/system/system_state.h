#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/system/button_state.h"
#include "engine/system/choice_state.h"
#include "engine/system/save_state.h"
#include "engine/system/system_menu_state.h"

namespace zorv::engine {

// The pictures a game has shown, kept for the whole run and across runs in their file. The log holds
// at most kFileLogCapacity names; once full it takes no more (a lookup still answers for those held).
inline constexpr size_t kFileLogCapacity = 4000;
struct PictureLog {
  bool on = false;                           // `filelog`: read after the define block, written at exit
  bool unreadable = false;                   // its file exists but could not be read: left as it is
  std::vector<std::string> names;            // in the order first shown, spelled as fileLogSpelling
  std::unordered_set<std::string> index;     // the same names, for the lookup on every picture load
};

// The state this subsystem owns inside the one Engine object.
struct SystemState {
  bool globalOn = false;  // `globalon`: the global variables are written at exit
  // Their file exists but could not be read: writing this run's values would destroy the stored
  // ones, so it is left as it is.
  bool globalsUnreadable = false;
  PictureLog fileLog;
  // The game folder could not be written and the files went to the fallback folder: said once.
  bool toldFallback = false;
  // The game folder could not be written and there is no fallback folder (no home folder): said once,
  // and no file of the run is kept.
  bool withoutOwnFolder = false;
  SaveState saves;
  ChoiceState choices;
  ButtonState buttons;
  SystemMenuState systemMenu;
};

}  // namespace zorv::engine
