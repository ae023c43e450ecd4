/*
 * Copies the running scenario state into the snapshot held beside it, and writes a given snapshot
 * back over the running state, with rewrite and revision counts deciding how much each copy must
 * redo.
 */
#include "engine/script/script_snapshot.h"

#include <algorithm>

#include "engine/script/script_state.h"

namespace zorv::engine {

void takeScriptSnapshot(ScriptState& s) {
  ScriptSnapshot& snap = s.snapshot;
  snap.position = s.position;
  s.vars.numChanges().drain([&](int32_t i) { snap.num[i] = s.vars.num(i); });
  s.vars.strChanges().drain([&](int32_t i) {
    const std::string& live = s.vars.str(i);
    std::string& copy = snap.str[i];
    // An equal rewrite count means the live string only grew, so a copy "ab" of "abcd" gains just
    // "cd"; the size test keeps the append offset inside the live string.
    if (snap.strRewrites[i] == s.vars.strRewrites(i) && copy.size() <= live.size()) {
      copy.append(live, copy.size());
    } else {
      copy = live;
      snap.strRewrites[i] = s.vars.strRewrites(i);
    }
  });
  if (snap.stackRevision != s.stack.revision()) {
    auto positions = s.stack.positions();
    snap.stack.assign(positions.begin(), positions.end());
    snap.stackRevision = s.stack.revision();
  }
}

void restoreScriptSnapshot(ScriptState& s, const ScriptSnapshot& snap) {
  auto inText = [&](int32_t position) { return std::clamp(position, 0, s.text.end); };
  for (int32_t i = 0; i < kLocalCount; ++i) {
    s.vars.setNum(i, snap.num[i]);
    s.vars.setStr(i, snap.str[i]);
  }
  s.position = inText(snap.position);
  s.stack.clear();
  // Entries beyond the stack's capacity are dropped.
  for (size_t i = 0; i < snap.stack.size() && !s.stack.full(); ++i) s.stack.push(inText(snap.stack[i]));
}

}  // namespace zorv::engine
