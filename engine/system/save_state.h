// The save slots' part of the system subsystem: how many slots the menu offers, its texts, and the
// copy of the state taken at the top of the current page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reader_state.h"
#include "engine/script/script_state.h"
#include "engine/system/save_game.h"

namespace zorv::engine {

// The slot menu labels at most this many slots (full-width numbers "１" to "２０").
inline constexpr int32_t kMaxSlots = 20;

// The starts of the pages read last, oldest first, as the page-top copy held them: the current
// page's is the last once something was drawn on it, and the kBackPages before it the ones the reader
// can go back to. Kept as copies in slots used over and over, since a skip passes a page start in
// microseconds; written out as a slot file only to go back.
struct PageStart {
  SavedGame game;
  ScriptSnapshot script;
};
struct PageStarts {
  static constexpr size_t kKept = kBackPages + 1;
  std::vector<PageStart> slots;  // kKept once the first start is kept
  size_t first = 0, count = 0;   // the oldest start's slot, and how many are kept
  uint64_t historyRevision = kNeverCopied;  // the message history's when the last start was kept

  PageStart& at(size_t i) { return slots[(first + i) % kKept]; }
};

struct SaveState {
  // Set by the define block; kept over every reset.
  int32_t slotCount = 9;
  std::string saveTitle = "\x81\x83\x83Z\x81\x5b\x83u\x81\x84";  // ＜セーブ＞
  std::string loadTitle = "\x81\x83\x83\x8d\x81\x5b\x83h\x81\x84";  // ＜ロード＞
  std::string prefix = "\x82\xb5\x82\xa8\x82\xe8";                  // しおり
  // The state as the current page began (the scenario's part is ScriptState::snapshot), and the
  // revisions of the live parts it was last refreshed from.
  SavedGame page;
  SavedGameMarks pageMarks;
  SavedGame checkCopy;  // the debug builds' full capture that every refresh is compared with
  PageStarts starts;
};

}  // namespace zorv::engine
