#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/commands.h"
#include "engine/script/call_stack.h"
#include "engine/script/label_table.h"
#include "engine/script/named_table.h"
#include "engine/script/random.h"
#include "engine/script/script_snapshot.h"
#include "engine/script/script_text.h"
#include "engine/script/variable_store.h"

namespace zorv::engine {

inline constexpr size_t kAliasLimit = 4096;
// The statement loop yields the processor once per this many statements: often enough that the
// system never sees a busy program, rarely enough that the yield costs nothing per statement.
inline constexpr uint32_t kStatementsPerYield = 4096;

// The state this subsystem owns inside the one Engine object.
struct ScriptState {
  ScriptText text;
  // The single position everything reads at: a byte index into text, 0..text.size().
  int32_t position = 0;
  LabelTable labels{kMaxLabels};

  VariableStore vars;
  NamedTable<int32_t> numAliases{kAliasLimit};
  NamedTable<std::string> strAliases{kAliasLimit};
  CallStack stack;
  Random random;
  uint32_t timerBase = 0;  // clock milliseconds at the last `resettimer`
  std::string versionLine1, versionLine2;

  Block block = Block::Define;
  bool endOfDefine = false;     // set by `game`: the define block is over
  bool restart = false;         // set by `definereset`: the start-up sequence begins again
  bool resetRequested = false;  // the system menu asked to restart the game block at `start`
  bool loadPerformed = false;   // the system menu loaded a saved game
  std::string trapLabel;        // where a click jumps to while `trap` is on; empty when off

  ScriptSnapshot snapshot;

  uint32_t untilYield = kStatementsPerYield;
  // Tests and the fuzzer bound a run: when non-zero, the statement loop throws StatementLimit once
  // about this many statements ran (counted in steps of kStatementsPerYield).
  uint64_t statementLimit = 0;

  // `--coverage FILE`: where to write, at exit, which scenario lines ran (empty: nothing is kept).
  std::string coverageFile;
  // One flag per byte of the text while coverage is kept: a statement began there.
  std::vector<bool> statementsRun;
};

}  // namespace zorv::engine
