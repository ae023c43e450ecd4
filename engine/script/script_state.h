#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/commands.h"
#include "engine/script/call_stack.h"
#include "engine/script/named_table.h"
#include "engine/script/random.h"
#include "engine/script/statement_cache.h"
#include "engine/script/variable_store.h"

namespace zorv::engine {

// The whole scenario as one byte buffer, and where its files begin and end (loaded by script_text.h).
inline constexpr int kScriptFileCount = 100;       // "0.txt" to "99.txt"
inline constexpr int32_t kAbsentFile = 9'999'999;  // the file end of a number that was not loaded
// The buffer the scenario must fit in, its terminating NUL included.
inline constexpr int32_t kScriptCapacity = 5'242'880;
inline constexpr int32_t kScriptMaxLength = kScriptCapacity - 1;

struct ScriptText {
  ScriptText() { fileEnds.fill(kAbsentFile); }

  // The scenario bytes, every file followed by the LF the loader adds; c_str() supplies the NUL.
  std::string bytes;
  // Index of the first NUL byte. Scans and skips stop here, also when a file held a NUL byte.
  int32_t end = 0;
  // For each loaded text file the offset of the LF added after it; kAbsentFile for the others.
  std::array<int32_t, kScriptFileCount> fileEnds;
  // The text came from an archive, which records no file boundaries.
  bool fromArchive = false;

  const char* data() const { return bytes.c_str(); }
  int32_t size() const { return static_cast<int32_t>(bytes.size()); }
  // Replaces the text (tests and tools build texts directly) and finds its end.
  void assign(std::string text, bool archive = false);
  void clear() { *this = ScriptText(); }
};

// Lower-case names without the `*`, each with the position where execution continues after a jump
// to it; at most kMaxLabels in text order, refilled by every scan.
inline constexpr size_t kMaxLabels = 5000;
using LabelTable = NamedTable<int32_t>;

// The scenario's part of the saved state (taken and restored by script_snapshot.h).
struct ScriptSnapshot {
  static constexpr std::array<uint64_t, kLocalCount> filled(uint64_t v) {
    std::array<uint64_t, kLocalCount> a{};
    a.fill(v);
    return a;
  }

  int32_t position = 0;
  std::array<int32_t, kLocalCount> num{};
  std::array<std::string, kLocalCount> str;
  // VariableStore::strRewrites of each string when it was copied; the largest value means the copy
  // came from elsewhere (a saved game) and is not known to be a prefix of the live string.
  std::array<uint64_t, kLocalCount> strRewrites = filled(UINT64_MAX);
  std::vector<int32_t> stack;
  uint32_t stackRevision = ~0u;  // the CallStack revision copied last
};

// The display lines the reader has seen in this game, in this run and the runs before, each by a key
// of its file, its label and its text (read_lines.h); `changed` when this run added one. The system
// reads them from the game's data folder `folder` and writes them back there (not when their file
// could not be read).
struct ReadLines {
  std::unordered_set<uint64_t> keys;
  bool changed = false;
  std::string folder;
  bool unwritable = false;
};

inline constexpr size_t kAliasLimit = 4096;
// The statement loop yields the processor once per this many statements: often enough that the
// system never sees a busy program, rarely enough that the yield costs nothing per statement.
inline constexpr uint32_t kStatementsPerYield = 4096;

// `--warp`: the line a run goes to at full speed, and the way there that a reader of the scenario
// worked out before the run (engine/script/warp.h).
struct WarpRoute {
  std::string target;  // "0.txt:12": the statement line it arrives at, as the transcript names it
  int file = 0;        // that line as the error box numbers it
  int line = 1;
  // The labels (lower case) from which that line can be reached: a choice on the way takes the
  // first item that goes to one of them.
  std::unordered_set<std::string> leadsThere;
};
struct Warp {
  WarpRoute route;
  int32_t begin = -1, end = -1;  // the line's bytes in the loaded text (-1: not looked for yet)
  uint64_t statementsLeft = 0;   // a run that loops without arriving gives up when this runs out
};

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
  // The folder held no scenario at all: it is not a game's, and nothing of ours is written into it.
  bool scenarioMissing = false;
  std::string caption;  // Shift-JIS: the window title the scenario set last, for the library's list
  bool resetRequested = false;  // the system menu asked to restart the game block at `start`
  bool loadPerformed = false;   // the system menu loaded a saved game
  std::string trapLabel;        // where a click jumps to while `trap` is on; empty when off

  ScriptSnapshot snapshot;
  ReadLines readLines;

  // The statement loop's memory of the command words it has read (it checks an entry against the text).
  StatementCache statementCache;

  uint32_t untilYield = kStatementsPerYield;
  // Tests and the fuzzer bound a run: when non-zero, the statement loop throws StatementLimit once
  // about this many statements ran (counted in steps of kStatementsPerYield).
  uint64_t statementLimit = 0;

  // `--coverage FILE`: where to write, at exit, which scenario lines ran (empty: nothing is kept).
  std::string coverageFile;
  // One flag per byte of the text while coverage is kept: a statement began there.
  std::vector<bool> statementsRun;
  // The text links taken while coverage is kept: a position on the link's line, and its number.
  std::set<std::pair<int32_t, int32_t>> linksTaken;

  // Where a warp goes while the reader's `warping` is on.
  Warp warp;
};

}  // namespace zorv::engine
