/*
 * Translates key codes in both directions between SDL and virtual-key numbers. Letters, digits and
 * F1 to F12 are runs of consecutive codes on both sides, so they are converted by offset; the
 * other keys go through one table, kKeys. Both functions scan that table from the top and take the
 * first match, so the order of its rows is part of the result.
 */
#include "platform/sdl/key_map.h"

#include <SDL.h>

#include "platform/message.h"

namespace zorv::platform {

namespace {

struct KeyRow {
  SDL_Keycode sdl;
  int32_t vk;         // the key's number
  int32_t vkNoLock;   // keypad keys without Num Lock (0: same as vk)
};

// Keys that are not letters, digits or function keys.
constexpr KeyRow kKeys[] = {
    {SDLK_RETURN, key::Enter, 0},       {SDLK_KP_ENTER, key::Enter, 0},  {SDLK_ESCAPE, key::Escape, 0},
    {SDLK_SPACE, key::Space, 0},        {SDLK_BACKSPACE, 0x08, 0},       {SDLK_TAB, 0x09, 0},
    {SDLK_LEFT, key::Left, 0},          {SDLK_UP, key::Up, 0},           {SDLK_RIGHT, key::Right, 0},
    {SDLK_DOWN, key::Down, 0},          {SDLK_PAGEUP, 0x21, 0},          {SDLK_PAGEDOWN, 0x22, 0},
    {SDLK_END, 0x23, 0},                {SDLK_HOME, 0x24, 0},            {SDLK_INSERT, 0x2D, 0},
    {SDLK_DELETE, 0x2E, 0},             {SDLK_LSHIFT, 0x10, 0},          {SDLK_RSHIFT, 0x10, 0},
    {SDLK_LCTRL, 0x11, 0},              {SDLK_RCTRL, 0x11, 0},           {SDLK_LALT, key::Alt, 0},
    {SDLK_RALT, key::Alt, 0},           {SDLK_PAUSE, 0x13, 0},           {SDLK_CAPSLOCK, 0x14, 0},
    {SDLK_NUMLOCKCLEAR, 0x90, 0},       {SDLK_SCROLLLOCK, 0x91, 0},      {SDLK_PRINTSCREEN, 0x2C, 0},
    {SDLK_KP_0, key::Numpad0 + 0, 0x2D}, {SDLK_KP_1, key::Numpad0 + 1, 0x23}, {SDLK_KP_2, key::Numpad0 + 2, key::Down},
    {SDLK_KP_3, key::Numpad0 + 3, 0x22}, {SDLK_KP_4, key::Numpad0 + 4, key::Left}, {SDLK_KP_5, key::Numpad0 + 5, 0x0C},
    {SDLK_KP_6, key::Numpad0 + 6, key::Right}, {SDLK_KP_7, key::Numpad0 + 7, 0x24}, {SDLK_KP_8, key::Numpad0 + 8, key::Up},
    {SDLK_KP_9, key::Numpad0 + 9, 0x21}, {SDLK_KP_PERIOD, 0x6E, 0x2E},   {SDLK_KP_MULTIPLY, 0x6A, 0},
    {SDLK_KP_PLUS, 0x6B, 0},            {SDLK_KP_MINUS, 0x6D, 0},        {SDLK_KP_DIVIDE, 0x6F, 0},
    {SDLK_SEMICOLON, 0xBA, 0},          {SDLK_EQUALS, 0xBB, 0},          {SDLK_COMMA, 0xBC, 0},
    {SDLK_MINUS, 0xBD, 0},              {SDLK_PERIOD, 0xBE, 0},          {SDLK_SLASH, 0xBF, 0},
    {SDLK_BACKQUOTE, 0xC0, 0},          {SDLK_LEFTBRACKET, 0xDB, 0},     {SDLK_BACKSLASH, 0xDC, 0},
    {SDLK_RIGHTBRACKET, 0xDD, 0},       {SDLK_QUOTE, 0xDE, 0},
};

}  // namespace

int32_t sdlKeyOf(int32_t vk) {
  // SDL's letter codes are the lower-case characters, virtual keys the upper-case ones: 'C' is 'A'
  // + 2 and gives SDLK_a + 2, which is 'c'.
  if (vk >= 'A' && vk <= 'Z') return SDLK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return SDLK_0 + (vk - '0');
  if (vk >= 0x70 && vk <= 0x7B) return SDLK_F1 + (vk - 0x70);
  // Where rows share a number the earlier one wins: Enter gives SDLK_RETURN, not the keypad's key,
  // and 0x10 the left Shift. Only vk is compared, so 0x24 finds SDLK_HOME and not keypad 7.
  for (const KeyRow& row : kKeys)
    if (row.vk == vk) return row.sdl;
  return 0;
}

int32_t virtualKey(int32_t sdlKey, bool numLock) {
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return 'A' + (sdlKey - SDLK_a);
  if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return '0' + (sdlKey - SDLK_0);
  if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return 0x70 + (sdlKey - SDLK_F1);
  // Keypad 7 gives Numpad0 + 7 with Num Lock and 0x24, the number of Home, without it. Keypad *
  // has 0 in the last column and gives 0x6A either way.
  for (const KeyRow& row : kKeys)
    if (row.sdl == sdlKey) return (!numLock && row.vkNoLock != 0) ? row.vkNoLock : row.vk;
  return 0;
}

}  // namespace zorv::platform
