// The command ids of the menu bar's items. Subsystems post them as the reader's choices (the stored
// settings, the window's defaults) without calling the host, which owns the menu bar.
#pragma once

#include <cstdint>

namespace zorv::engine {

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
inline constexpr int32_t kFillScreen = 40020;  // 画面いっぱい: the picture fills the screen
inline constexpr int32_t kWholeSteps = 40021;  // 整数倍: whole scales only
// The text above 1x: drawn from the font at the window's scale, or the 640x480 picture's pixels
// enlarged as the game drew them.
inline constexpr int32_t kSharpText = 40022;
inline constexpr int32_t kPixelsEnlarged = 40023;
// The reader's own slots: the quick slot (F5, F9) and the automatic one written when the window closes.
inline constexpr int32_t kQuickSave = 40050;
inline constexpr int32_t kQuickLoad = 40051;
inline constexpr int32_t kContinue = 40052;  // 前回の続きから: loads the automatic slot
// Volumes: per group (music, sound effects, movies) five items for 0, 25, 50, 75 and 100 %, from
// kVolume + 5 * group.
inline constexpr int32_t kVolume = 40060;
inline constexpr int32_t kVolumeSteps = 5;
// Skipping read text, and going back a page.
inline constexpr int32_t kReadSkip = 40040;
inline constexpr int32_t kBackPage = 40041;
inline constexpr int32_t kVoicingOn = 40080;  // self-voicing (読み上げ) on and off
inline constexpr int32_t kVoicingOff = 40081;
// Font items carry their font table index (0 to 255) as id.
}  // namespace menu

}  // namespace zorv::engine
