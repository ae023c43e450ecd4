// The save slots' part of the system subsystem: how many slots the menu offers, its texts, and the
// copy of the state taken at the top of the current page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/system/save_game.h"

namespace zorv::engine {

// The slot menu labels at most this many slots (full-width numbers "１" to "２０").
inline constexpr int32_t kMaxSlots = 20;

// The starts of the pages read last, oldest first, each as the bytes of a slot file: the current
// page's is the last once something was drawn on it, and the kBackPages before it the ones the reader
// can go back to.
struct PageStarts {
  std::vector<std::vector<uint8_t>> pages;
  uint64_t historyRevision = kNeverCopied;  // the message history's when the last start was kept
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
