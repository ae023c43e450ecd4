/*
 * Checks virtualKey against a table of SDL keycodes, the Num Lock state passed with each, and the
 * Windows virtual-key code expected back.
 */
#include "platform/sdl/key_map.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/message.h"

namespace zorv::platform {
namespace {

TEST(KeyMap, SdlKeysAsVirtualKeys) {
  struct Case {
    // SDL's letter keycodes are lower-case ASCII while virtual keys use the upper-case code, so
    // SDLK_q (0x71) must come back as 0x51.
    SDL_Keycode sdl;
    // The keypad period depends on this as well as the digits: 0x6E with it, 0x2E without.
    bool numLock;
    // 0 is expected for keys that have no mapping, as in the last two rows.
    int32_t vk;
  } cases[] = {
      {SDLK_a, false, 'A'},          {SDLK_z, true, 'Z'},           {SDLK_q, false, 0x51},
      {SDLK_0, false, '0'},          {SDLK_9, false, '9'},          {SDLK_RETURN, false, key::Enter},
      {SDLK_KP_ENTER, true, key::Enter}, {SDLK_ESCAPE, false, key::Escape}, {SDLK_SPACE, false, key::Space},
      {SDLK_LEFT, false, key::Left}, {SDLK_UP, false, key::Up},     {SDLK_RIGHT, false, key::Right},
      {SDLK_DOWN, false, key::Down}, {SDLK_F1, false, 0x70},        {SDLK_F10, false, key::F10},
      {SDLK_F12, false, 0x7B},       {SDLK_LALT, false, key::Alt},  {SDLK_RSHIFT, false, 0x10},
      // Keypad digits need Num Lock; without it they are the keys printed beside the digits.
      {SDLK_KP_8, true, 0x68},       {SDLK_KP_2, true, 0x62},       {SDLK_KP_4, true, 0x64},
      {SDLK_KP_6, true, 0x66},       {SDLK_KP_7, true, 0x67},       {SDLK_KP_9, true, 0x69},
      {SDLK_KP_0, true, key::Numpad0}, {SDLK_KP_8, false, key::Up}, {SDLK_KP_2, false, key::Down},
      {SDLK_KP_4, false, key::Left}, {SDLK_KP_6, false, key::Right}, {SDLK_KP_7, false, 0x24},
      {SDLK_KP_9, false, 0x21},      {SDLK_KP_PERIOD, false, 0x2E}, {SDLK_KP_PERIOD, true, 0x6E},
      {SDLK_KP_PLUS, false, 0x6B},   {SDLK_MENU, false, 0},         {SDLK_AUDIOPLAY, false, 0},
  };
  for (const Case& c : cases) {
    // A failed EXPECT_EQ prints the codes but not which key was passed in.
    SCOPED_TRACE(SDL_GetKeyName(c.sdl));
    EXPECT_EQ(virtualKey(c.sdl, c.numLock), c.vk);
  }
}

}  // namespace
}  // namespace zorv::platform
