// Windows and their messages.
#pragma once

namespace platform {

class Window {
 public:
  virtual ~Window() = default;
  // The SDL_Window* of a real window (for the graphics device); null headless.
  virtual void* NativeHandle() = 0;
  // Size of the drawable area in pixels.
  virtual void GetDrawableSize(int* width, int* height) = 0;
  virtual void SetTitle(const char* title) = 0;
  // Icon by the program's icon id; an id with no image keeps the icon.
  virtual void SetIcon(int iconId) = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Width of the desktop in pixels.
  virtual int DesktopWidth() = 0;
};

}  // namespace platform
