/*
 * Supplies the widget base: an engine reference held for each widget's lifetime, and default
 * handlers that do nothing. The mouse and key defaults return false, so a widget reports
 * activation only through a handler it overrides.
 */
#include "engine/gui/gui_object.h"

#include "engine/util/engine_override.h"

c_VORN* vornGUIObject::s_engine = nullptr;

uint32_t vornGuiAlphaColor(float alpha) {
  if (!(alpha > 0.0f)) alpha = 0.0f;  // NaN too
  if (alpha > 1.0f) alpha = 1.0f;
  // The product is truncated: alpha 0.5 gives 127.5, then 127, and so the colour 0x7FFFFFFF.
  return (static_cast<uint32_t>(alpha * 255.0f) << 24) | 0x00FFFFFFu;
}

vornGUIObject::vornGUIObject(int widgetId, bool staticWidget) : id(widgetId), isStatic(staticWidget) {
  m_reference = vornAcquireToolkitEngine();
  s_engine = m_reference;
}

// Each widget gives back the reference it took itself, not whatever the shared pointer holds by
// then.
vornGUIObject::~vornGUIObject() { vornReleaseToolkitEngine(m_reference); }

void vornGUIObject::Update(float) {}
void vornGUIObject::Reserved3() {}
void vornGUIObject::Reserved4() {}
void vornGUIObject::Reserved5() {}
bool vornGUIObject::IsIdle() { return true; }
void vornGUIObject::SetFocused(bool) {}
void vornGUIObject::SetHovered(bool) {}
bool vornGUIObject::OnMouseMove(float, float) { return false; }
bool vornGUIObject::OnLeftButton(bool) { return false; }
bool vornGUIObject::OnRightButton(bool) { return false; }
bool vornGUIObject::OnWheel(int) { return false; }
bool vornGUIObject::OnKey(int, int) { return false; }
void vornGUIObject::SetColor(uint32_t argb) { color = argb; }
