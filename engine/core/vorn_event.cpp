/*
 * Fills an event record from the engine's queue; each constructor takes an engine reference and
 * the destructor releases one.
 */
#include "engine/core/vorn_event.h"

#include "engine/core/c_vorn.h"

c_VORN* vornEvent::s_engine = nullptr;

vornEvent::vornEvent() { s_engine = AcquireEngine(1); }

vornEvent::vornEvent(const vornEvent& other) : vornEventFields(other) { s_engine = AcquireEngine(1); }

vornEvent::~vornEvent() {
  if (s_engine) s_engine->Release();
}

void vornEvent::Poll() {
  if (s_engine) s_engine->PopEvent(this);
}

// Buttons share the key field: a button-down with key 1 matches k = 1.
bool vornEvent::IsDown(int k) const { return (kind == VORN_EV_KEYDOWN || kind == VORN_EV_BUTTONDOWN) && key == k; }
