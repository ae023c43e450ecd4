// The engine's menu bar: its items and their command ids, and what choosing each one does.
#pragma once

#include <cstdint>

namespace zorv::engine {

struct Engine;

namespace menu {
inline constexpr int32_t kQuit = 40001;
inline constexpr int32_t kFullScreen = 40002;
inline constexpr int32_t kWindowed = 40003;
inline constexpr int32_t kDefaultFont = 40004;
inline constexpr int32_t kVersion = 40005;
inline constexpr int32_t kSkipToChoice = 40006;
inline constexpr int32_t kPageAtATime = 40007;
inline constexpr int32_t kDefaultDisplay = 40008;
inline constexpr int32_t kSpeedSlow = 40014;  // then normal 40015 and fast 40016
inline constexpr int32_t kSpeedFast = 40016;
inline constexpr int32_t kWaveOn = 40017;
inline constexpr int32_t kWaveOff = 40018;
inline constexpr int32_t kAutoMode = 40019;
// Font items carry their font table index (0 to 255) as id.
}  // namespace menu

// Fills the window's menu bar model (once per program run) with the items checked as at start.
void buildMenuBar(Engine& engine);

// The font menu at start-up: the check on the default item, the installed faces listed before it the
// first time only, the bar attached.
void prepareFontMenu(Engine& engine);

// What choosing the item with this id does (a Command message).
void menuCommand(Engine& engine, int32_t id);

}  // namespace zorv::engine
