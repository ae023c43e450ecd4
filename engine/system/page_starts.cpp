#include "engine/system/page_starts.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/script/statement_loop.h"
#include "engine/system/save_slots.h"

namespace zorv::engine {

void keepPageStart(Engine& e) {
  PageStarts& s = e.system.saves.starts;
  const uint64_t history = e.text.lookback.revision();
  if (!s.pages.empty() && history == s.historyRevision) return;
  s.pages.push_back(savedGameBytes(e));
  if (s.pages.size() > static_cast<size_t>(kBackPages) + 1) s.pages.erase(s.pages.begin());
  s.historyRevision = history;
}

void goBackPages(Engine& e, int pages) {
  PageStarts& s = e.system.saves.starts;
  // Until something is drawn on it, the current page has no start kept: the last one is the page before.
  const size_t current = e.hooks.atPageTop.call(e) ? s.pages.size() : s.pages.size() - (s.pages.empty() ? 0 : 1);
  if (pages <= 0 || static_cast<size_t>(pages) > current) return;
  const size_t target = current - static_cast<size_t>(pages);
  std::vector<uint8_t> bytes = std::move(s.pages[target]);
  s.pages.resize(target);
  s.historyRevision = kNeverCopied;
  // These are the engine's own bytes of a moment ago: they load.
  if (!loadSavedGame(e, bytes)) return;
  e.platform.transcript().note("back", {std::to_string(pages)});
  noteLoadPerformed(e);
}

void forgetPageStarts(Engine& e) { e.system.saves.starts = PageStarts{}; }

}  // namespace zorv::engine
