// The reader's own slots, beside the game's numbered ones and in the same format: the quick slot
// (F5 saves the page being read without a menu, F9 asks and loads it) and the automatic slot, which
// the window writes when the reader closes it during a game and the menu bar's 前回の続きから loads.
// Both live in the game's data folder, never in the game folder.
#pragma once

#include "engine/core/reader_state.h"

namespace zorv::engine {

struct Engine;

inline constexpr const char* kQuickSlotFile = "quicksave.dat";
inline constexpr const char* kAutoSlotFile = "autosave.dat";

// Whether a game's block runs, so that there is a page to save or a position to load into.
bool gameRunning(const Engine& e);

// Writes the page-top state to the quick slot and says so in the strip and the title.
void quickSave(Engine& e);
// The window is closing on the reader's word: the page-top state goes to the automatic slot.
void saveOnClose(Engine& e);
// Notes the load the reader asked for (and ends skip and auto mode); the next wait that can give
// way to a load serves it through the system menu's kReaderLoad.
void askReaderLoad(Engine& e, ReaderLoad which);
// Serves a load asked for: the quick slot after the question, the automatic one at once. A slot that
// is not there says so for a moment; one that cannot be read or is damaged says so in a box, and the
// game goes on as it was. After a load, e.script.loadPerformed is set.
void serveReaderLoad(Engine& e);

}  // namespace zorv::engine
