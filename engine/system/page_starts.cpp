#include "engine/system/page_starts.h"

#include <string>

#include "common/byte_io.h"
#include "engine/core/engine.h"
#include "engine/script/statement_loop.h"
#include "engine/system/save_game.h"
#include "engine/system/save_slots.h"

namespace zorv::engine {

void keepPageStart(Engine& e) {
  PageStarts& s = e.system.saves.starts;
  const uint64_t history = e.text.lookback.revision();
  if (s.count > 0 && history == s.historyRevision) return;
  if (s.slots.empty()) s.slots.resize(PageStarts::kKept);
  if (s.count == PageStarts::kKept) {
    s.first = (s.first + 1) % PageStarts::kKept;
    --s.count;
  }
  PageStart& kept = s.at(s.count++);
  kept.game = e.system.saves.page;
  kept.script = e.script.snapshot;
  s.historyRevision = history;
}

void goBackPages(Engine& e, int pages) {
  PageStarts& s = e.system.saves.starts;
  // Until something is drawn on it, the current page has no start kept: the last one is the page before.
  const size_t current = e.hooks.atPageTop.call(e) || s.count == 0 ? s.count : s.count - 1;
  if (pages <= 0 || static_cast<size_t>(pages) > current) return;
  const size_t target = current - static_cast<size_t>(pages);
  PageStart& start = s.at(target);
  Serializer io = Serializer::saving();
  syncSavedGame(io, start.game, start.script);
  s.count = target;
  s.historyRevision = kNeverCopied;
  // The engine's own state of a moment ago, through the load's one path: it loads.
  if (!loadSavedGame(e, io.takeBytes())) return;
  e.platform.transcript().note("back", {std::to_string(pages)});
  noteLoadPerformed(e);
}

void forgetPageStarts(Engine& e) { e.system.saves.starts = PageStarts{}; }

}  // namespace zorv::engine
