// The engine's menu bar: its items, and what choosing each one does (the ids: engine/core/menu_ids.h).
#pragma once

#include <cstdint>

#include "engine/core/menu_ids.h"

namespace zorv::engine {

struct Engine;

// Fills the window's menu bar model (once per program run) with the items checked as at start.
void buildMenuBar(Engine& engine);

// The font menu at start-up: the check on the default item, the installed faces listed before it the
// first time only, the bar attached.
void prepareFontMenu(Engine& engine);

// What choosing the item with this id does (a Command message).
void menuCommand(Engine& engine, int32_t id);

// Shows the reader's notice (a quick save) or else the reading mode that runs (skip, auto) at the menu strip's right end and after the window's
// title, and takes it away when it ends; nothing is drawn into the game's picture. Cheap when nothing
// changed: the window procedure calls it after every message.
void showReadingMode(Engine& engine);

// The volume items' checks as the reader's volumes stand (after they were read at start).
void showVolumeChecks(Engine& engine);

}  // namespace zorv::engine
