// The lookback screen: the last completed pages of the message history shown again in the message
// window, one at a time, with buttons to page up and down. The history's feed is in text_window.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text/text_state.h"

namespace zorv::engine {

struct Engine;

// Page n of the history (0 the oldest kept): its cells and line feeds, without the page end. Empty
// past the last page.
std::string_view lookbackPage(const LookbackBuffer& lb, int32_t n);

// The lookback service: shows the most recent completed page and lets the reader page through the
// others until a right click (or the wheel turned down past the newest page) leaves, with the page
// being read restored. With no completed page it only plays the refusal sound and returns false.
bool showLookback(Engine& e);

// Start-up: the lookback's start look, before the define block. After it, the default buttons once,
// unless `lookbackbutton` loaded the game's own.
void startLookback(Engine& e);

// The sound the menus refuse with (`menuselectvoice`), which the lookback plays when it has no page.
void setLookbackRefusal(Engine& e, std::string_view sound);
void loadLookbackButtons(Engine& e);

}  // namespace zorv::engine
