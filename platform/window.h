// Windows and their messages.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// Modifier state carried by every message: held keys, then toggled locks.
// The values are those of the engine's event flags.
enum KeyMods : unsigned {
  kModShift = 1,
  kModCtrl = 2,
  kModAlt = 4,
  kModCapsLock = 8,
  kModScrollLock = 16,
  kModNumLock = 32,
};

enum class MessageKind {
  KeyDown,            // key = virtual-key code; repeat set for auto-repeats
  KeyUp,
  SysKeyDown,         // a key pressed with Alt held (or Alt or F10 itself)
  SysKeyUp,
  MouseMove,          // x, y in client pixels
  ButtonDown,         // key = 1 left, 2 right, 4 middle; x, y in client pixels
  ButtonUp,
  ButtonDoubleClick,  // the second press of a double click
  Wheel,              // wheel = whole steps, positive away from the user
  Activate,           // active = focused and not minimized
  Expose,             // the window needs drawing
  Close,              // the user or the system asks the window to close
};

struct Message {
  MessageKind kind = MessageKind::MouseMove;
  int key = 0;
  int scanCode = 0;
  bool repeat = false;
  int x = -1;
  int y = -1;
  int wheel = 0;
  unsigned mods = 0;  // KeyMods at the time of the message
  bool active = false;
};

struct WindowDesc {
  std::string title;
  int width = 0;   // client size in windowed mode
  int height = 0;
  bool fullscreen = false;  // desktop full screen
  int depthBits = 0;        // default framebuffer depth (0: none)
  int stencilBits = 0;
};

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
  // Desktop full screen (true) or a window of the client size given.
  virtual void SetFullscreen(bool fullscreen, int width, int height) = 0;
  // Shows or hides the system cursor over the window.
  virtual void ShowCursor(bool show) = 0;
  // Moves the system cursor to a client-area pixel.
  virtual void WarpMouse(int x, int y) = 0;
  // While captured, mouse input outside the window still arrives.
  virtual void CaptureMouse(bool capture) = 0;
  // True when the cursor is over this window.
  virtual bool HasMouseFocus() = 0;
  // The cursor's position in client-area pixels.
  virtual void GetMousePosition(int* x, int* y) = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Width of the desktop in pixels; 0 when there is no display.
  virtual int DesktopWidth() = 0;
  // Brings the window system up for this program (balanced by Close).
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // A new visible window, centred; null when it cannot be made.
  virtual std::unique_ptr<Window> CreateWindow(const WindowDesc& desc) = 0;
  // Hands every waiting message, oldest first, to the handler until it
  // returns false; the rest stay waiting.
  virtual void PumpMessages(const std::function<bool(const Message&)>& handler) = 0;
};

}  // namespace platform
