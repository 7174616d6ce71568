// SDL key codes to Windows virtual-key codes.
#pragma once

namespace platform::sdl {

// The virtual-key code of an SDL key (keycode, with its scancode for keys
// whose keycode the layout made non-ASCII), or 0 when it has none. With Num
// Lock off the numpad gives the navigation codes, as on Windows.
int KeyToVk(int keycode, int scancode, bool numLock);

// KeyMods from SDL's modifier state.
unsigned ModsFromSdl(unsigned sdlMods);

}  // namespace platform::sdl
