// What the window system really made of an SDL window. Without a window
// manager, a full-screen request is not carried out, yet SDL records the
// desktop's size and a position of (0, 0); the X server knows the truth.
#pragma once

struct SDL_Window;

namespace platform::sdl {

// The client area's size in pixels as the window system has it; SDL's
// drawable size where the window is not an X11 one.
void RealDrawableSize(SDL_Window* window, int* width, int* height);

// The pointer in client-area pixels, asked of the window system (SDL's own
// record lags until its events are pumped, and its window position is the
// one it asked for); from SDL where the window is not an X11 one.
void RealPointerPosition(SDL_Window* window, int* x, int* y);

}  // namespace platform::sdl
