// A window that does nothing: a 1024 x 768 drawable, no native handle, no
// mouse. Test windows override what they need.
#pragma once

#include "platform/window.h"

class StillWindow : public platform::Window {
 public:
  void* NativeHandle() override { return nullptr; }
  void GetDrawableSize(int* w, int* h) override { *w = 1024, *h = 768; }
  void SetTitle(const char*) override {}
  void SetIcon(int) override {}
  void SetFullscreen(bool, int, int) override {}
  void ShowCursor(bool) override {}
  void WarpMouse(int, int) override {}
  void CaptureMouse(bool) override {}
  bool HasMouseFocus() override { return false; }
  void GetMousePosition(int* x, int* y) override { *x = *y = 0; }
};
