// SDL key codes as the classic virtual-key numbers of KeyDown/KeyUp.
#pragma once

#include <cstdint>

namespace zorv::platform {

namespace key {
constexpr int32_t Alt = 0x12;  // never delivered: it opens the menu bar (as F10 does)
}  // namespace key

// The virtual key of an SDL key code, or 0 for a key the programs have no number for. The keypad's
// digit keys are digits (Numpad0..9) only with Num Lock on; without it they are the arrows and the
// other navigation keys printed on them.
int32_t virtualKey(int32_t sdlKey, bool numLock);
// The SDL key code of a virtual key (the first key that gives it), or 0 when no key does.
int32_t sdlKeyOf(int32_t vk);

}  // namespace zorv::platform
