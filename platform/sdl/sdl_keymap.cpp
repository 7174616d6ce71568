/*
 * Translates SDL's key and modifier codes into the engine's. KeyToVk works from the keycode first,
 * through ranges, the numpad and then a table, and turns to the scancode only when the keycode
 * matched nothing. ModsFromSdl converts the modifier bits separately.
 */
#include "platform/sdl/sdl_keymap.h"

#include <SDL.h>

#include "platform/keyboard.h"
#include "platform/window.h"

namespace platform::sdl {

namespace {

struct KeyPair {
  SDL_Keycode key;
  int vk;
};

// Left and right Shift, Ctrl and Alt share one code each, and both Enter keys give VK_RETURN, so
// callers cannot tell those pairs apart; the two GUI keys stay distinct.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

// The punctuation keys by position, for layouts that give them other symbols.
struct ScanPair {
  SDL_Scancode scan;
  int vk;
};
constexpr ScanPair kScans[] = {
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},  {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},        {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4}, {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6}, {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
};

// Numpad 0..9 without Num Lock.
constexpr int kNumpadNavigation[10] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                       VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};

// Returns -1 for other keys because 0 is a real digit. The cases are spelled out since SDL numbers
// keypad 0 after keypad 9, so subtracting a base would not give the digit.
int NumpadDigit(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_0: return 0;
    case SDLK_KP_1: return 1;
    case SDLK_KP_2: return 2;
    case SDLK_KP_3: return 3;
    case SDLK_KP_4: return 4;
    case SDLK_KP_5: return 5;
    case SDLK_KP_6: return 6;
    case SDLK_KP_7: return 7;
    case SDLK_KP_8: return 8;
    case SDLK_KP_9: return 9;
    default: return -1;
  }
}

}  // namespace

int KeyToVk(int keycode, int scancode, bool numLock) {
  const SDL_Keycode key = keycode;
  // SDL's letter keycodes are the small ASCII letters: 'c' is 99, and 65 + (99 - 97) gives 67.
  if (key >= SDLK_a && key <= SDLK_z) return VK_A + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return VK_0 + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  const int digit = NumpadDigit(key);
  // Keypad 7 gives 96 + 7 = 103 with Num Lock on and VK_HOME with it off.
  if (digit >= 0) return numLock ? VK_NUMPAD0 + digit : kNumpadNavigation[digit];
  if (key == SDLK_KP_PERIOD) return numLock ? VK_DECIMAL : VK_DELETE;
  for (const KeyPair& p : kKeys) {
    if (p.key == key) return p.vk;
  }
  // Comes last so that the symbol a layout assigns wins over the key's position. A key in the
  // semicolon position that types a letter such as ö has no entry above and becomes VK_OEM_1 here.
  for (const ScanPair& p : kScans) {
    if (p.scan == scancode) return p.vk;
  }
  return 0;
}

unsigned ModsFromSdl(unsigned m) {
  unsigned mods = 0;
  // SDL's Shift, Ctrl and Alt masks cover the left and right bits together, so either side sets
  // the flag.
  if (m & KMOD_SHIFT) mods |= kModShift;
  if (m & KMOD_CTRL) mods |= kModCtrl;
  if (m & KMOD_ALT) mods |= kModAlt;
  if (m & KMOD_CAPS) mods |= kModCapsLock;
  if (m & KMOD_SCROLL) mods |= kModScrollLock;
  if (m & KMOD_NUM) mods |= kModNumLock;
  return mods;
}

}  // namespace platform::sdl
