// The engine program's frame: program start, the start-up sequence that loads the scenario and runs
// its define block, the game runs, `definereset` restarts, and the one shutdown every end goes
// through.
#pragma once

namespace zorv::engine {

struct Engine;

// Single instance, temporary folder, window and menu bar, then the start-up sequence; ends only by
// throwing ProgramEnd (after the shutdown, or with the second-copy box).
[[noreturn]] void programStart(Engine& engine);

// The restartable part of the start-up sequence up to the end of the define block, then the game
// runs until `definereset`. Returns when the sequence must begin again.
void startupSequence(Engine& engine);

// The loaded and scanned scenario's define block, then the game runs until `definereset` (the part of
// the start-up sequence that tests run on scenario text of their own).
void runScenario(Engine& engine);

// The host's part of the end of the define block (afterDefine) and of every reset.
void endDefineBlock(Engine& engine);
void clearReadingModes(Engine& engine);

// Destroying the main window: the shutdown runs and the program ends (throws ProgramEnd{0}).
[[noreturn]] void destroyWindow(Engine& engine);

}  // namespace zorv::engine
