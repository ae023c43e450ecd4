// The interpreter: runs the scenario statement by statement from the ScriptPosition, in the define
// block (settings, until `game`) or the game block (from `start` until `definereset`). A statement is
// a command word, whose handler reads its operands through the cursor over its row's operand kinds,
// or a display line for the message drawer.
#pragma once

#include "engine/script/bounded_text.h"
#include "engine/script/script_state.h"

namespace zorv::engine {

struct Engine;

// Thrown by the statement loop when ScriptState::statementLimit ran out (tests and the fuzzer).
struct StatementLimit {};

// The statement loop. The define block starts at the label `define` and returns after `game`; the
// game block starts at the ScriptPosition. Both return when `definereset` has set the restart flag.
void runBlock(Engine& engine, Block block);

// Runs the command `word` (read already) valid in `block`; a pending reset request runs the reset
// instead. An unknown word, or one of the other block, ends the program.
void dispatch(Engine& engine, const OperandText& word, Block block);

// Restarts the game block: media stopped, every subsystem's reset values (the host's first: reading
// modes off), local variables cleared, the stack emptied, the position at `start`.
void reset(Engine& engine);

// The system menu's requests, which every wait gives way to: the game block restarts at `start` at
// the next statement, or goes on at the position a load put back.
void requestReset(Engine& engine);
void noteLoadPerformed(Engine& engine);
// True when a wait is to give way to such a request; the note of a load is taken, a reset stays
// asked for until the statement loop runs it.
bool waitGivesWay(Engine& engine);
// After a statement's wait: runs the reset asked for and takes the note of a load; true when either
// happened, so that the rest of the statement is skipped.
bool giveWayAfterWait(Engine& engine);

// `trap`: from the next statement on a click jumps to `label` (without `*`); empty turns it off.
void setTrap(Engine& engine, std::string_view label);

// The scenario language's start values, at every start-up sequence: all variables cleared, no
// limits, labels, stack, trap or flags; the version texts as shipped.
void resetScriptState(Engine& engine);

// Reads the display line at the ScriptPosition up to its line end (not consumed), with `$` and `%`
// references replaced by the string and by the number in full-width digits; cut when it does not fit.
void expandDisplayLine(Engine& engine, DisplayLine& out);

// Refreshes the save snapshot: the scenario's part and every other subsystem's.
void takeSnapshot(Engine& engine);

}  // namespace zorv::engine
