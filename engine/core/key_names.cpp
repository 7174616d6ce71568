/*
 * Builds the table of key names at compile time. Every entry first gets a placeholder, then the
 * known codes are overwritten one by one or in runs, so a lookup within 0..255 never gives a null
 * pointer.
 */
#include "engine/core/key_names.h"

namespace {

constexpr const char* kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char* kLetters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                      "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr const char* kNumPad[10] = {"NumPad 0", "NumPad 1", "NumPad 2", "NumPad 3", "NumPad 4",
                                     "NumPad 5", "NumPad 6", "NumPad 7", "NumPad 8", "NumPad 9"};
constexpr const char* kFunction[12] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

constexpr std::array<const char*, 256> MakeKeyNames() {
  std::array<const char*, 256> t{};
  // The array starts out as null pointers; filling it first means that codes without a name, such
  // as 108, still read as a printable string.
  for (const char*& name : t) name = "?";
  t[1] = "Left Mouse Button";
  t[2] = "Right Mouse Button";
  t[4] = "Middle Mouse Button";
  t[8] = "Backspace";
  t[9] = "Tab";
  t[13] = "Enter";
  t[16] = "Shift";
  t[17] = "Ctrl";
  t[18] = "Alt";
  t[19] = "Pause";
  t[20] = "Caps Lock";
  t[27] = "Escape";
  t[32] = "Space";
  t[33] = "Page Up";
  t[34] = "Page Down";
  t[35] = "End";
  t[36] = "Home";
  t[37] = "Left Arrow";
  t[38] = "Up Arrow";
  t[39] = "Right Arrow";
  t[40] = "Down Arrow";
  t[45] = "Insert";
  t[46] = "Delete";
  // Digits and letters sit at their ASCII codes: i = 7 fills t[55] with "7", and the letters run
  // from 65 to 90.
  for (int i = 0; i < 10; ++i) t[48 + i] = kDigits[i];
  for (int i = 0; i < 26; ++i) t[65 + i] = kLetters[i];
  t[91] = "Left Win";
  t[92] = "Right Win";
  t[93] = "Application";
  for (int i = 0; i < 10; ++i) t[96 + i] = kNumPad[i];
  t[106] = "Multiply";
  t[107] = "Add";
  t[109] = "Subtract";
  t[110] = "Decimal";
  t[111] = "Divide";
  // Fills 112 to 123, so F12 is t[123].
  for (int i = 0; i < 12; ++i) t[112 + i] = kFunction[i];
  t[144] = "Num Lock";
  t[145] = "Scroll Lock";
  t[186] = "Semicolon";
  t[187] = "Equals";
  t[188] = "Comma";
  t[189] = "Minus";
  t[190] = "Period";
  t[191] = "Slash";
  t[192] = "Grave";
  t[219] = "Left bracket";
  t[220] = "Backslash";
  t[221] = "Right bracket";
  t[222] = "Apostrophe";
  return t;
}

}  // namespace

// With constinit the table is ready before any dynamic initializer runs, so other static objects
// may read it.
constinit const std::array<const char*, 256> g_keyNames = MakeKeyNames();
