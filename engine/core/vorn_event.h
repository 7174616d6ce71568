// The input event: one record per queued keyboard or mouse input; the
// application shares one per frame.
#pragma once

#include <cstdint>

class c_VORN;

enum vornEventKind : int32_t {
  VORN_EV_KEYDOWN = 1,
  VORN_EV_KEYUP = 2,
  VORN_EV_BUTTONDOWN = 3,
  VORN_EV_BUTTONUP = 4,
  VORN_EV_MOUSEMOVE = 5,
  VORN_EV_WHEEL = 6,
};

enum vornEventFlags : int32_t {
  VORN_MOD_SHIFT = 1,
  VORN_MOD_CTRL = 2,
  VORN_MOD_ALT = 4,
  VORN_MOD_CAPSLOCK = 8,
  VORN_MOD_SCROLLLOCK = 16,
  VORN_MOD_NUMLOCK = 32,
  VORN_MOD_REPEAT = 64,  // an auto-repeated key-down, or a double click
};

// The seven fields of an event, as queued.
struct vornEventFields {
  int32_t kind = 0;       // vornEventKind
  int32_t key = 0;        // virtual-key code, or button 1, 2, 4
  int32_t modifiers = 0;  // vornEventFlags
  int32_t character = 0;  // the key's character, 0 when none
  int32_t wheel = 0;      // whole wheel steps
  float x = 0.0f;         // virtual screen, 0..1023
  float y = 0.0f;         // 0..767
};

struct vornEvent : vornEventFields {
  // One engine reference per live event, kept in the class-wide pointer.
  static c_VORN* s_engine;

  vornEvent();
  vornEvent(const vornEvent& other);
  vornEvent& operator=(const vornEvent& other) = default;
  ~vornEvent();

  // Takes the oldest queued event; keeps the old contents when none is queued.
  void Poll();
  // A key-down or button-down event of that key.
  bool IsDown(int key) const;
};

static_assert(sizeof(vornEvent) == 28, "vornEvent is a 28-byte record");
