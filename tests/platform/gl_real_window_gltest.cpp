// Full screen where the window system does not carry it out (Xvfb with no
// window manager and a screen larger than the window): the back buffer, the
// present and the mouse follow the window the X server really holds. What
// the window shows is read from the X server, and the pointer is moved there.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw/batch_types.h"
#include "platform/gpu_device.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "support/gl_engine.h"

// Last: Xlib's macros (None, Bool, Status) would clash with what comes before.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#undef None

namespace {

struct XWin {
  Display* display = nullptr;
  ::Window window = 0;
};

bool XOf(GlEngine& g, XWin* out) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  auto* w = static_cast<SDL_Window*>(g.vorn->Window()->NativeHandle());
  if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  out->display = info.info.x11.display;
  out->window = info.info.x11.window;
  return true;
}

struct Geometry {
  int x = 0, y = 0, w = 0, h = 0;
};

Geometry RealGeometry(const XWin& x) {
  XSync(x.display, False);
  XWindowAttributes a{};
  XGetWindowAttributes(x.display, x.window, &a);
  Geometry g;
  g.w = a.width;
  g.h = a.height;
  ::Window child = 0;
  XTranslateCoordinates(x.display, x.window, DefaultRootWindow(x.display), 0, 0, &g.x, &g.y, &child);
  return g;
}

// What the window shows, as 0xRRGGBB.
struct Shown {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Shown WindowPixels(const XWin& x, const Geometry& geo) {
  XSync(x.display, False);
  Shown s;
  XImage* img = XGetImage(x.display, x.window, 0, 0, geo.w, geo.h, AllPlanes, ZPixmap);
  if (!img) return s;
  s.w = geo.w;
  s.h = geo.h;
  s.px.resize(static_cast<size_t>(s.w) * s.h);
  for (int y = 0; y < s.h; ++y)
    for (int xx = 0; xx < s.w; ++xx) {
      const unsigned long p = XGetPixel(img, xx, y);
      const auto channel = [p](unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        return static_cast<uint32_t>(((p >> shift) & mask) * 255 / (mask ? mask : 1));
      };
      s.px[static_cast<size_t>(y) * s.w + xx] =
          channel(img->red_mask) << 16 | channel(img->green_mask) << 8 | channel(img->blue_mask);
    }
  XDestroyImage(img);
  return s;
}

vornQuad Quad(float x0, float y0, float x1, float y1, uint32_t color) {
  vornQuad q{};
  q.v[0] = {x0, y0, 0.5f, color, 0, 0};
  q.v[1] = {x1, y0, 0.5f, color, 1, 0};
  q.v[2] = {x1, y1, 0.5f, color, 1, 1};
  q.v[3] = {x0, y1, 0.5f, color, 0, 1};
  q.blend = ALPHABLEND;
  return q;
}

void PumpEngine(GlEngine& g) {
  g.vorn->Platform()->windows->PumpMessages([&g](const platform::Message& m) {
    g.vorn->EngineWindowProc(m);
    return true;
  });
}

// A few frames for the window system to settle and the engine to follow.
void Settle(GlEngine& g) {
  for (int i = 0; i < 5; ++i) {
    PumpEngine(g);
    if (g.vorn->BeginScene(nullptr)) {
      g.vorn->ClearTarget(0xFF000000);
      g.vorn->EndScene();
    }
    SDL_Delay(10);
  }
}

// Marks of 8 x 8 units in the virtual screen's corners.
struct Mark {
  float x, y;
  uint32_t color;
};
const Mark kCorners[] = {
    {0, 0, 0xFF0000}, {1016, 0, 0x00FF00}, {0, 760, 0x0000FF}, {1016, 760, 0xFFFF00}};

enum class Start { FullScreen, WindowedThenFullScreen, Windowed };

struct Case {
  const char* name;
  Start start;
};

extern "C" char** environ;

// An X server of the test's own, with no window manager and a screen larger
// than the window: other tests sharing the display cannot move its pointer
// or cover its window. Empty when no Xvfb can be started.
class PrivateXServer {
 public:
  PrivateXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                          nullptr};
    if (posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) m_pid = 0;
    close(fds[1]);
    std::string number;
    char c;
    while (m_pid && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!m_pid || number.empty()) return;
    if (const char* old = std::getenv("DISPLAY")) m_oldDisplay = old;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    m_started = true;
  }
  ~PrivateXServer() {
    if (m_pid) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
    if (!m_started) return;
    if (m_oldDisplay) {
      setenv("DISPLAY", m_oldDisplay->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }
  bool Started() const { return m_started; }

 private:
  pid_t m_pid = 0;
  bool m_started = false;
  std::optional<std::string> m_oldDisplay;
};

class RealWindow : public ::testing::TestWithParam<Case> {};

TEST_P(RealWindow, TheWindowShowsTheWholeVirtualScreenAndTheMouseLandsUnderThePointer) {
  const Case& c = GetParam();
  PrivateXServer server;
  if (!server.Started()) GTEST_SKIP() << "no Xvfb to start";
  GlEngine g;
  START_OR_SKIP(g, 1024, 768, true, c.start == Start::FullScreen);
  XWin x;
  if (!XOf(g, &x)) GTEST_SKIP() << "not an X11 window";
  if (c.start == Start::WindowedThenFullScreen) {
    Settle(g);
    g.vorn->SetState(VORN_FULLSCREEN, 1);
  }
  Settle(g);
  const Geometry geo = RealGeometry(x);
  const int screenW = DisplayWidth(x.display, DefaultScreen(x.display));
  const int screenH = DisplayHeight(x.display, DefaultScreen(x.display));
  if (c.start != Start::Windowed) {
    // Only a full-screen request left undone shows the fault.
    ASSERT_TRUE(geo.w != screenW || geo.h != screenH)
        << "the window system made the window full screen (" << geo.w << "x" << geo.h
        << "); run under Xvfb with no window manager and a screen larger than 1024x768";
  }
  ASSERT_EQ(geo.w, 1024);
  ASSERT_EQ(geo.h, 768);

  int bw = 0, bh = 0;
  g.vorn->Graphics().Device()->GetBackBufferSize(&bw, &bh);
  EXPECT_EQ(bw, geo.w);
  EXPECT_EQ(bh, geo.h);

  // The virtual screen's corners are the window's corners. The X server may
  // show a frame late on a busy machine, so frames are drawn until the
  // first mark shows or five seconds have passed.
  Shown shown;
  for (int i = 0; i < 250; ++i) {
    ASSERT_TRUE(g.vorn->BeginScene(nullptr));
    g.vorn->ClearTarget(0xFF000000);
    for (const Mark& m : kCorners) {
      const vornQuad q = Quad(m.x, m.y, m.x + 8, m.y + 8, 0xFF000000u | m.color);
      g.vorn->DrawQuad(&q);
    }
    g.vorn->EndScene();
    shown = WindowPixels(x, geo);
    if (shown.w == geo.w && shown.At(0, 0) == kCorners[0].color) break;
    SDL_Delay(20);
  }
  ASSERT_EQ(shown.w, geo.w);
  for (const Mark& m : kCorners) {
    const int left = static_cast<int>(m.x), top = static_cast<int>(m.y);
    for (int dy : {0, 7})
      for (int dx : {0, 7}) EXPECT_EQ(shown.At(left + dx, top + dy), m.color) << left + dx << ", " << top + dy;
  }
  EXPECT_EQ(shown.At(512, 384), 0u);

  // The pointer moved by the X server, in the top rows a desktop-sized
  // back buffer would lose: the engine's mouse is there, and a mark drawn
  // at the mouse is under the pointer.
  const int px = 700, py = 100;
  XWarpPointer(x.display, 0, x.window, 0, 0, 0, 0, px, py);
  XSync(x.display, False);
  int wx = -1, wy = -1;
  g.vorn->Window()->GetMousePosition(&wx, &wy);
  EXPECT_EQ(wx, px);
  EXPECT_EQ(wy, py);
  float mx = -1, my = -1;
  for (int i = 0; i < 1000 && (mx != px || my != py); ++i) {
    SDL_Delay(5);
    PumpEngine(g);
    g.vorn->GetMousePosition(&mx, &my);
  }
  ASSERT_EQ(mx, static_cast<float>(px));
  ASSERT_EQ(my, static_cast<float>(py));
  const vornQuad mark = Quad(mx - 2, my - 2, mx + 3, my + 3, 0xFFFF00FF);
  for (int i = 0; i < 250; ++i) {
    ASSERT_TRUE(g.vorn->BeginScene(nullptr));
    g.vorn->ClearTarget(0xFF000000);
    g.vorn->DrawQuad(&mark);
    g.vorn->EndScene();
    if (WindowPixels(x, geo).At(px, py) == 0xFF00FFu) break;
    SDL_Delay(20);
  }
  ::Window root = 0, child = 0;
  int rx = 0, ry = 0, ux = -1, uy = -1;
  unsigned buttons = 0;
  ASSERT_TRUE(XQueryPointer(x.display, x.window, &root, &child, &rx, &ry, &ux, &uy, &buttons));
  EXPECT_EQ(ux, px);
  EXPECT_EQ(uy, py);
  EXPECT_EQ(WindowPixels(x, geo).At(ux, uy), 0xFF00FFu);

  // Back to a window: the back buffer follows again.
  if (c.start != Start::Windowed) {
    g.vorn->SetState(VORN_FULLSCREEN, 0);
    Settle(g);
    g.vorn->Graphics().Device()->GetBackBufferSize(&bw, &bh);
    EXPECT_EQ(bw, 1024);
    EXPECT_EQ(bh, 768);
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, RealWindow,
                         ::testing::Values(Case{"FullScreenStart", Start::FullScreen},
                                           Case{"WindowedThenFullScreen", Start::WindowedThenFullScreen},
                                           Case{"WindowedControl", Start::Windowed}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
