/*
 * Checks the two translations from SDL's keyboard to the platform's: KeyToVk for single keys and
 * ModsFromSdl for the modifier mask. Both are called with plain values, so no window or SDL
 * start-up is needed.
 */
#include "platform/sdl/sdl_keymap.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/window.h"

namespace {

using namespace platform;

// Most expected values are the Windows key codes as plain numbers, so these rows do not lean on
// the VK_ constants being right.
TEST(SdlKeymap, VirtualKeyTable) {
  // Some keys share a code: left and right Shift both give 16, Ctrl 17 and Alt 18, and keypad
  // Enter gives 13 like Return. The two GUI keys stay apart as 91 and 92.
  const struct {
    SDL_Keycode key;
    // Decides the 0xF6 row, whose keycode is a letter with no virtual key of its own: the
    // semicolon position gives 186.
    SDL_Scancode scan;
    // Matters for the keypad's digits and point: keypad 0 is 96 with it on and VK_INSERT with it
    // off. The operator keys and Enter are expected to give their own codes even with it off.
    bool numLock;
    // 0 means the key has no virtual key, as for volume up.
    int vk;
  } cases[] = {
      {SDLK_a, SDL_SCANCODE_A, false, 65},
      {SDLK_z, SDL_SCANCODE_Z, false, 90},
      {SDLK_0, SDL_SCANCODE_0, false, 48},
      {SDLK_9, SDL_SCANCODE_9, false, 57},
      {SDLK_F1, SDL_SCANCODE_F1, false, 112},
      {SDLK_F12, SDL_SCANCODE_F12, false, 123},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, false, 37},
      {SDLK_UP, SDL_SCANCODE_UP, false, 38},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, false, 39},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, false, 40},
      {SDLK_INSERT, SDL_SCANCODE_INSERT, false, 45},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, false, 46},
      {SDLK_HOME, SDL_SCANCODE_HOME, false, 36},
      {SDLK_END, SDL_SCANCODE_END, false, 35},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, false, 33},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, false, 34},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, true, 96},
      {SDLK_KP_9, SDL_SCANCODE_KP_9, true, 105},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, false, VK_INSERT},
      {SDLK_KP_8, SDL_SCANCODE_KP_8, false, VK_UP},
      {SDLK_KP_5, SDL_SCANCODE_KP_5, false, VK_CLEAR},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, true, 110},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, false, VK_DELETE},
      {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, false, 106},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, false, 107},
      {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, false, 109},
      {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, false, 111},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, false, 13},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, false, 186},
      {SDLK_EQUALS, SDL_SCANCODE_EQUALS, false, 187},
      {SDLK_COMMA, SDL_SCANCODE_COMMA, false, 188},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, false, 189},
      {SDLK_PERIOD, SDL_SCANCODE_PERIOD, false, 190},
      {SDLK_SLASH, SDL_SCANCODE_SLASH, false, 191},
      {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, false, 192},
      {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, false, 219},
      {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, false, 220},
      {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, false, 221},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, false, 222},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false, 16},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, false, 16},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, false, 17},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, false, 17},
      {SDLK_LALT, SDL_SCANCODE_LALT, false, 18},
      {SDLK_RALT, SDL_SCANCODE_RALT, false, 18},
      {SDLK_LGUI, SDL_SCANCODE_LGUI, false, 91},
      {SDLK_RGUI, SDL_SCANCODE_RGUI, false, 92},
      {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, false, 93},
      {SDLK_PAUSE, SDL_SCANCODE_PAUSE, false, 19},
      {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, false, 20},
      {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, false, 144},
      {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, false, 145},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false, 27},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, false, 8},
      {SDLK_TAB, SDL_SCANCODE_TAB, false, 9},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, false, 13},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, false, 32},
      // A layout whose key by the L gives a letter of its own: by position.
      {0xF6, SDL_SCANCODE_SEMICOLON, false, 186},
      {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, false, 0},
  };
  // The keypad rows repeat a keycode with num lock on and off. The label is then the same for
  // both, and the expected value in the failure tells them apart.
  for (const auto& c : cases) EXPECT_EQ(sdl::KeyToVk(c.key, c.scan, c.numLock), c.vk) << "keycode " << c.key;
}

TEST(SdlKeymap, Modifiers) {
  // One side alone is enough: left Shift or right Ctrl sets the common bit.
  EXPECT_EQ(sdl::ModsFromSdl(KMOD_LSHIFT), kModShift);
  EXPECT_EQ(sdl::ModsFromSdl(KMOD_RCTRL | KMOD_LALT), kModCtrl | kModAlt);
  EXPECT_EQ(sdl::ModsFromSdl(KMOD_CAPS | KMOD_NUM | KMOD_SCROLL), kModCapsLock | kModNumLock | kModScrollLock);
  // The GUI key has a virtual key but no modifier bit, so the mask stays empty.
  EXPECT_EQ(sdl::ModsFromSdl(KMOD_LGUI), 0u);
}

}  // namespace
