/*
 * Translates a virtual-key code and modifier bits into a US keyboard character. ToAscii tries one
 * group of keys after another, and a key that matches none gives 0.
 */
#include "platform/keyboard.h"

#include "platform/window.h"

namespace platform {

namespace {

// Unshifted and shifted characters of the punctuation keys.
struct PunctKey {
  int vk;
  char plain;
  char shifted;
};
constexpr PunctKey kPunct[] = {
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},      {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},      {VK_OEM_7, '\'', '"'},
};
// Indexed by digit, so the character for 0 comes first: Shift+2 picks '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

int ToAscii(int vk, unsigned mods) {
  const bool shift = (mods & kModShift) != 0;
  const bool ctrl = (mods & kModCtrl) != 0;
  const bool alt = (mods & kModAlt) != 0;
  if (ctrl && alt) return 0;

  if (vk >= VK_A && vk <= VK_A + 25) {
    if (ctrl) return vk - VK_A + 1;
    // Shift and Caps Lock cancel out: with both on, VK_A gives 65 + 32 = 97, a small 'a'. Capitals
    // need no change because the letter codes equal their ASCII values.
    const bool upper = shift != ((mods & kModCapsLock) != 0);
    return upper ? vk : vk + ('a' - 'A');
  }
  switch (vk) {
    case VK_ESCAPE: return 27;
    case VK_BACK: return ctrl ? 127 : 8;
    case VK_TAB: return ctrl ? 0 : 9;
    case VK_RETURN: return ctrl ? 10 : 13;
    case VK_SPACE: return 32;
    default: break;
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
    // The numpad only sends these codes with Num Lock on.
    return ctrl ? 0 : '0' + (vk - VK_NUMPAD0);
  }
  switch (vk) {
    case VK_MULTIPLY: return ctrl ? 0 : '*';
    case VK_ADD: return ctrl ? 0 : '+';
    case VK_SUBTRACT: return ctrl ? 0 : '-';
    case VK_DECIMAL: return ctrl ? 0 : '.';
    case VK_DIVIDE: return ctrl ? 0 : '/';
    default: break;
  }
  // Must stay ahead of the digit and punctuation lookups, which ignore Ctrl and would return the
  // printable character.
  if (ctrl) {
    switch (vk) {
      case VK_OEM_4: return 27;
      case VK_OEM_5: return 28;
      case VK_OEM_6: return 29;
      default: return 0;
    }
  }
  if (vk >= VK_0 && vk <= VK_0 + 9) return shift ? kShiftedDigits[vk - VK_0] : vk;
  for (const PunctKey& p : kPunct) {
    if (p.vk == vk) return shift ? p.shifted : p.plain;
  }
  return 0;
}

}  // namespace platform
