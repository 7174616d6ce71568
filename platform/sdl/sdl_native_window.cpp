/*
 * Finds a window's true size and the pointer's place in it by asking the X server. Both functions
 * get their handles from X11Handles and fall back to SDL's figures when the window is not an X11
 * one or the query fails.
 */
#include "platform/sdl/sdl_native_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::sdl {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool X11Handles(SDL_Window* window, Display** display, ::Window* xwindow) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn which layout of the struct the caller was built with, so it
  // must be set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *xwindow = info.info.x11.window;
  return *display != nullptr && *xwindow != 0;
}
#endif

}  // namespace

void RealDrawableSize(SDL_Window* window, int* width, int* height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (X11Handles(window, &display, &xwindow)) {
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (XGetGeometry(display, xwindow, &root, &x, &y, &w, &h, &border, &depth)) {
      *width = static_cast<int>(w);
      *height = static_cast<int>(h);
      return;
    }
  }
#endif
  SDL_GL_GetDrawableSize(window, width, height);
}

void RealPointerPosition(SDL_Window* window, int* x, int* y) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (X11Handles(window, &display, &xwindow)) {
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned buttons = 0;
    // Fails when the pointer is on another screen; the fallback then overwrites x and y.
    if (XQueryPointer(display, xwindow, &root, &child, &rootX, &rootY, x, y, &buttons)) return;
  }
#endif
  // Desktop position minus window position: 500 with the window at 420 gives 80.
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(window, &wx, &wy);
  *x = gx - wx;
  *y = gy - wy;
}

}  // namespace platform::sdl
