/*
 * Puts windows, cursor control and the event queue behind the platform interfaces by means of SDL
 * 2. SdlWindowSystem brings up the video subsystem, creates windows with OpenGL 3.3 core
 * attributes and turns SDL events into Messages for the caller's handler. SdlWindow owns one
 * SDL_Window and remembers cursor and capture state to skip repeated calls. Open has to come
 * before CreateWindow and PumpMessages. The focus and minimized flags are seeded when a window is
 * created and then follow its events, so activation messages carry the combined state.
 */
#include <SDL.h>

#include "platform/keyboard.h"
#include "platform/sdl/sdl_icon.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_native_window.h"
#include "platform/sdl/sdl_services.h"

namespace platform::sdl {

namespace {

class SdlWindow final : public Window {
 public:
  explicit SdlWindow(SDL_Window* window) : m_window(window) {}
  ~SdlWindow() override {
    // Capture belongs to SDL as a whole, so it is given back before the window goes.
    if (m_captured) SDL_CaptureMouse(SDL_FALSE);
    SDL_DestroyWindow(m_window);
  }
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void* NativeHandle() override { return m_window; }
  // What the window system gave, not what SDL recorded (a full-screen
  // request may not have been carried out).
  void GetDrawableSize(int* width, int* height) override { RealDrawableSize(m_window, width, height); }
  void SetTitle(const char* title) override { SDL_SetWindowTitle(m_window, title ? title : ""); }

  void SetIcon(int iconId) override {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!IconImage(iconId, &w, &h, &pixels)) return;
    // The surface borrows the pixels instead of copying them, so the vector has to outlive it. The
    // pitch is in bytes: a 32-pixel row takes 128.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
  }

  void SetFullscreen(bool fullscreen, int width, int height) override {
    SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Size and position matter only for a windowed window, so they are applied after full screen
    // is left; width and height are ignored on the way in.
    if (!fullscreen) {
      SDL_SetWindowSize(m_window, width, height);
      SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }

  void ShowCursor(bool show) override {
    if (show == m_cursorShown) return;
    m_cursorShown = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  }

  void WarpMouse(int x, int y) override { SDL_WarpMouseInWindow(m_window, x, y); }

  void CaptureMouse(bool capture) override {
    if (capture == m_captured) return;
    m_captured = capture;
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
  }

  bool HasMouseFocus() override { return SDL_GetMouseFocus() == m_window; }

  void GetMousePosition(int* x, int* y) override {
    // Locals take the result so that either output pointer may be null.
    int px = 0, py = 0;
    RealPointerPosition(m_window, &px, &py);
    if (x) *x = px;
    if (y) *y = py;
  }

 private:
  SDL_Window* m_window;
  bool m_cursorShown = true;
  bool m_captured = false;
};

class SdlWindowSystem final : public WindowSystem {
 public:
  int DesktopWidth() override {
    // SDL counts subsystem starts, so this pair works before Open and leaves video running when
    // Open has already been called.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    SDL_DisplayMode mode;
    const int width = SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.w : 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return width;
  }

  bool Open() override {
    // A close request must reach the engine's close callback once, as a
    // window event, not a second time as a quit event.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }

  void Close() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  std::unique_ptr<Window> CreateWindow(const WindowDesc& desc) override {
    // SDL reads these attributes while it creates the window, so they come first. The reset drops
    // values left from an earlier window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, desc.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, desc.stencilBits);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          desc.width, desc.height, flags);
    if (!window) return nullptr;
    // The window may come up without focus or minimized, so the flags start from its actual state.
    const Uint32 state = SDL_GetWindowFlags(window);
    m_focused = (state & SDL_WINDOW_INPUT_FOCUS) != 0;
    m_minimized = (state & SDL_WINDOW_MINIMIZED) != 0;
    return std::make_unique<SdlWindow>(window);
  }

  void PumpMessages(const std::function<bool(const Message&)>& handler) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      Message m;
      // Events without a translation are dropped and the loop goes on. The message the handler
      // answers with false has already left the queue; only later ones stay.
      if (Translate(e, &m) && !handler(m)) return;
    }
  }

 private:
  // Returns false for events that have no Message counterpart. The message arrives with its
  // defaults, so each case sets only the fields its kind uses.
  bool Translate(const SDL_Event& e, Message* m) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const unsigned mods = ModsFromSdl(e.key.keysym.mod);
        const int vk = KeyToVk(e.key.keysym.sym, e.key.keysym.scancode, (mods & kModNumLock) != 0);
        if (vk == 0) return false;
        // With Alt held, F4 counts as a system key. The test for VK_MENU covers the release of Alt
        // itself, when its modifier bit may already be clear.
        const bool sys = (mods & kModAlt) != 0 || vk == VK_MENU || vk == VK_F10;
        if (e.type == SDL_KEYDOWN) {
          m->kind = sys ? MessageKind::SysKeyDown : MessageKind::KeyDown;
        } else {
          m->kind = sys ? MessageKind::SysKeyUp : MessageKind::KeyUp;
        }
        m->key = vk;
        m->scanCode = e.key.keysym.scancode;
        m->repeat = e.key.repeat != 0;
        m->mods = mods;
        return true;
      }
      case SDL_MOUSEMOTION:
        m->kind = MessageKind::MouseMove;
        m->x = e.motion.x;
        m->y = e.motion.y;
        // SDL's mouse events carry no modifiers, so the keyboard state is asked for at translation
        // time.
        m->mods = ModsFromSdl(SDL_GetModState());
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int button = 0;
        switch (e.button.button) {
          case SDL_BUTTON_LEFT: button = 1; break;
          case SDL_BUTTON_RIGHT: button = 2; break;
          case SDL_BUTTON_MIDDLE: button = 4; break;
          default: return false;
        }
        if (e.type == SDL_MOUSEBUTTONUP) {
          m->kind = MessageKind::ButtonUp;
        } else {
          // Every second press of a series is a double click.
          m->kind = e.button.clicks % 2 == 0 ? MessageKind::ButtonDoubleClick : MessageKind::ButtonDown;
        }
        m->key = button;
        m->x = e.button.x;
        m->y = e.button.y;
        m->mods = ModsFromSdl(SDL_GetModState());
        return true;
      }
      case SDL_MOUSEWHEEL: {
        int steps = e.wheel.y;
        // A flipped wheel reports its steps with the sign reversed. Undoing that keeps positive
        // away from the user: a flipped -2 becomes 2.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        // Purely horizontal scrolling ends here, since only y is used.
        if (steps == 0) return false;
        m->kind = MessageKind::Wheel;
        m->wheel = steps;
        m->mods = ModsFromSdl(SDL_GetModState());
        return true;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: m_focused = true; return Activation(m);
          case SDL_WINDOWEVENT_FOCUS_LOST: m_focused = false; return Activation(m);
          case SDL_WINDOWEVENT_MINIMIZED: m_minimized = true; return Activation(m);
          case SDL_WINDOWEVENT_RESTORED: m_minimized = false; return Activation(m);
          case SDL_WINDOWEVENT_EXPOSED: m->kind = MessageKind::Expose; return true;
          case SDL_WINDOWEVENT_CLOSE: m->kind = MessageKind::Close; return true;
          default: return false;
        }
      // Covers quit requests that belong to no window, such as the interrupt signal that SDL turns
      // into a quit event by default.
      case SDL_QUIT:
        m->kind = MessageKind::Close;
        return true;
      default:
        return false;
    }
  }

  bool Activation(Message* m) {
    m->kind = MessageKind::Activate;
    // Focus gained while the window is still minimized gives false; the restore event that follows
    // then gives true.
    m->active = m_focused && !m_minimized;
    return true;
  }

  bool m_focused = true;
  bool m_minimized = false;
};

}  // namespace

std::unique_ptr<WindowSystem> MakeWindowSystem() { return std::make_unique<SdlWindowSystem>(); }

}  // namespace platform::sdl
