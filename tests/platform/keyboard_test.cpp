/*
 * Runs ToAscii over a table of virtual keys and modifier bits and compares the character it
 * returns, 0 standing for none.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/window.h"

namespace {

using namespace platform;

TEST(UsLayout, ToAsciiTable) {
  // Ctrl turns a letter into its place in the alphabet, A to 1 and Z to 26. Shift and caps lock
  // together cancel out. Keys outside the table's range, 300 and -1, must give 0 as well.
  const struct {
    int vk;
    unsigned mods;
    int ch;
  } cases[] = {
      {'A', 0, 'a'},
      {'A', kModShift, 'A'},
      {'Z', kModCapsLock, 'Z'},
      {'Z', kModCapsLock | kModShift, 'z'},
      {'A', kModCtrl, 1},
      {'Z', kModCtrl | kModShift, 26},
      {'A', kModCtrl | kModAlt, 0},  // AltGr gives nothing on this layout
      {'A', kModAlt, 'a'},
      {'1', 0, '1'},
      {'1', kModShift, '!'},
      {'0', kModShift, ')'},
      {'2', kModShift, '@'},
      {'1', kModCapsLock, '1'},  // caps lock is letters only
      {VK_OEM_1, 0, ';'},
      {VK_OEM_1, kModShift, ':'},
      {VK_OEM_7, kModShift, '"'},
      {VK_OEM_5, 0, '\\'},
      {VK_OEM_3, kModShift, '~'},
      {VK_OEM_4, kModCtrl, 27},
      {VK_ESCAPE, 0, 27},
      {VK_ESCAPE, kModShift, 27},
      {VK_BACK, 0, 8},
      {VK_TAB, 0, 9},
      {VK_RETURN, 0, 13},
      {VK_SPACE, kModShift, 32},
      {VK_NUMPAD0 + 7, kModNumLock, '7'},
      {VK_MULTIPLY, 0, '*'},
      {VK_DECIMAL, kModNumLock, '.'},
      {VK_F1, 0, 0},
      {VK_LEFT, 0, 0},
      {VK_SHIFT, kModShift, 0},
      {300, 0, 0},
      {-1, 0, 0},
  };
  // EXPECT lets the remaining rows run after a mismatch.
  for (const auto& c : cases) EXPECT_EQ(ToAscii(c.vk, c.mods), c.ch) << "vk " << c.vk << " mods " << c.mods;
}

}  // namespace
