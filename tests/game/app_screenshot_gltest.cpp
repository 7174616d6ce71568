// The application over the real window and OpenGL device (Xvfb and Mesa), in
// a scratch copy of the demo working directory: a mouse move through the
// window system, then two screenshots, one without and one with the cursor.
// The cursor's texels lie at the mouse position over the start-up screen's
// pixels, nothing else changes, and the ears sit in the top corners.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vorn_event.h"
#include "engine/core/vorn_impl.h"
#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/scene/aquarium.h"
#include "game/app/shared_layers.h"
#include "game/profile/profile_files.h"
#include "platform/window.h"
#include "support/replay_log.h"
#include "support/demo_run_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kProbeId = 100;
constexpr int kMouseX = 603, kMouseY = 437;
constexpr int kFrameLimit = 900;  // a safety net: the run ends long before
constexpr int kScreenW = 1024, kScreenH = 768;

// The engine's screenshot, 0xFFRRGGBB words, top row first.
using Picture = ReplayPicture;
std::optional<Picture> ReadBmp(const fs::path& path) { return ReplayPicture::FromBmp(path.string()); }

// The texels a sprite's quad selects (an animation's current frame), as
// loaded, read through a read-only lock.
Picture TexelsOf(c_VORN* engine, vornSprite* sprite) {
  vornTexture* tex = sprite->GetTexture();
  const int w = static_cast<int>(sprite->texW), h = static_cast<int>(sprite->texH);
  const int x0 = static_cast<int>(std::lround(sprite->quad.v[0].u * sprite->texWidth));
  const int y0 = static_cast<int>(std::lround(sprite->quad.v[0].v * sprite->texHeight));
  const int stride = engine->GetTextureWidth(tex, false);
  if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > stride || y0 + h > engine->GetTextureHeight(tex, false))
    return {};
  const uint32_t* base = engine->LockTexture(tex, true, 0, 0, 0, 0);
  if (!base) return {};
  Picture p;
  p.width = w;
  p.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.px.push_back(base[static_cast<size_t>(y0 + y) * stride + x0 + x]);
  engine->UnlockTexture(tex);
  return p;
}

// A texel blended over a pixel as the alpha blend does, and the largest
// channel difference to what was drawn.
int BlendError(uint32_t texel, uint32_t under, uint32_t drawn) {
  const int a = static_cast<int>(texel >> 24);
  int worst = 0;
  for (int shift : {0, 8, 16}) {
    const int s = static_cast<int>(texel >> shift & 0xFF), d = static_cast<int>(under >> shift & 0xFF);
    const int want = (s * a + d * (255 - a) + 127) / 255;
    worst = std::max(worst, std::abs(want - static_cast<int>(drawn >> shift & 0xFF)));
  }
  return worst;
}

class ScreenshotApp;

// Watches the run from inside it: moves the mouse through the window
// system, takes the two screenshots and ends the run.
class ProbeScreen final : public vornWidget {
 public:
  explicit ProbeScreen(ScreenshotApp* app) : m_app(app) {}
  bool Update(float) override;
  bool Render() override;

  fs::path withoutCursor, withCursor;
  int frames = 0;
  bool timedOut = false;
  bool transitionSeen = false;  // while the two screenshots were taken
  // The frame drawn last: where the cursor went and what it showed.
  float drawnX = -1.0f, drawnY = -1.0f;
  float cursorHotX = 0.0f, cursorHotY = 0.0f;
  uint32_t cursorColors[4] = {};
  Picture cursorTexels, leftEar, rightEar;

 private:
  ScreenshotApp* m_app;
  int m_step = 0;
  int m_settle = 0;
};

class ScreenshotApp final : public CApp {
 public:
  bool OnConfigure() override {
    const bool ok = CApp::OnConfigure();
    // Other tests' windows on the same display may take the focus.
    m_engine->SetState(VORN_RUNINBACKGROUND, 1);
    return ok;
  }
  bool OnStartup() override {
    const bool ok = CApp::OnStartup();
    AddScreen(&probe, kProbeId);
    ShowScreen(kProbeId, false);
    return ok;
  }
  c_VORN* Engine() { return m_engine; }
  const vornEvent* Event() const { return m_event; }
  vornAnimation* Cursor() { return m_cursor; }
  vornSprite* LeftEar() { return m_leftEar; }
  vornSprite* RightEar() { return m_rightEar; }
  // A mouse move in window coordinates, through the window system's queue.
  void PushMouseMove(int x, int y) {
    auto* window = static_cast<SDL_Window*>(static_cast<VORN_Impl*>(m_engine)->Window()->NativeHandle());
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }

  ProbeScreen probe{this};
};

bool ProbeScreen::Update(float) {
  if (++frames > kFrameLimit) {
    timedOut = true;
    return true;
  }
  c_VORN* engine = m_app->Engine();
  const vornEvent* ev = m_app->Event();
  switch (m_step) {
    case 0:  // let the start settle: a few frames and no transition running
      if (TransitionRunning() || ++m_settle < 10) return false;
      m_step = 1;
      [[fallthrough]];
    case 1:  // the move reaches the frame's event at the next pump
      if (ev->x == kMouseX && ev->y == kMouseY && !TransitionRunning()) {
        g_showCursor = false;
        m_step = 2;
      } else if (m_settle++ % 5 == 0) {
        m_app->PushMouseMove(kMouseX, kMouseY);
      }
      return false;
    case 2:  // the last frame was drawn without the cursor
      transitionSeen = TransitionRunning();
      engine->SaveScreenshot(withoutCursor.c_str());
      g_showCursor = true;
      m_step = 3;
      return false;
    default:  // and this one with it
      transitionSeen = transitionSeen || TransitionRunning();
      engine->SaveScreenshot(withCursor.c_str());
      if (m_app->Cursor()) cursorTexels = TexelsOf(engine, m_app->Cursor());
      if (m_app->LeftEar()) leftEar = TexelsOf(engine, m_app->LeftEar());
      if (m_app->RightEar()) rightEar = TexelsOf(engine, m_app->RightEar());
      return true;
  }
}

bool ProbeScreen::Render() {
  // Drawn after the start-up screen and before the cursor: the event and the
  // cursor stay as they are for the rest of the frame.
  const vornEvent* ev = m_app->Event();
  drawnX = g_showCursor ? ev->x : -1.0f;
  drawnY = g_showCursor ? ev->y : -1.0f;
  if (vornAnimation* c = m_app->Cursor()) {
    cursorHotX = c->hotX;
    cursorHotY = c->hotY;
    for (int i = 0; i < 4; ++i) cursorColors[i] = c->quad.v[i].color;
  }
  return false;
}

class AppScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    run.emplace("shot");
    ASSERT_TRUE(run->Ready()) << "build the demo data first";
    m_root = run->Root();
    // A returning player who plays in a window: the virtual screen lands on
    // the back buffer one to one.
    run->WriteReturningPlayer();
    g_showCursor = true;
  }
  void TearDown() override {
    delete app;
    // The music manager lives as long as the process in the game.
    delete g_musicMgr;
    g_musicMgr = nullptr;
    delete g_aquarium;
    g_aquarium = nullptr;
    run.reset();
  }

  ScreenshotApp* app = nullptr;
  std::optional<DemoRunFolder> run;
  fs::path m_root;
};

TEST_F(AppScreenshot, CursorIsDrawnAtTheMouseOverTheStartupScreenAndTheEarsInTheTopCorners) {
  app = new ScreenshotApp;
  ProbeScreen& probe = app->probe;
  probe.withoutCursor = m_root / "without_cursor.bmp";
  probe.withCursor = m_root / "with_cursor.bmp";
  if (!app->Run("ignored", "Nereon screenshot test")) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_FALSE(probe.timedOut) << "the mouse move never reached the frame's event";
  EXPECT_FALSE(probe.transitionSeen);

  const std::optional<Picture> before = ReadBmp(probe.withoutCursor), after = ReadBmp(probe.withCursor);
  ASSERT_TRUE(before && after) << "the screenshots were not written as 24-bit BMP files";
  ASSERT_EQ(after->width, kScreenW);
  ASSERT_EQ(after->height, kScreenH);
  ASSERT_EQ(before->width, kScreenW);
  ASSERT_EQ(before->height, kScreenH);

  // The last frame drew the cursor where the move put the event.
  ASSERT_EQ(probe.drawnX, kMouseX);
  ASSERT_EQ(probe.drawnY, kMouseY);
  for (uint32_t c : probe.cursorColors) ASSERT_EQ(c, 0xFFFFFFFFu);  // texels as they are
  const Picture& cursor = probe.cursorTexels;
  ASSERT_GT(cursor.width, 0);
  ASSERT_GT(cursor.height, 0);
  const int left = kMouseX - static_cast<int>(probe.cursorHotX), top = kMouseY - static_cast<int>(probe.cursorHotY);
  ASSERT_TRUE(left >= 0 && top >= 0 && left + cursor.width <= kScreenW && top + cursor.height <= kScreenH);

  // Inside the cursor's rectangle: its texels blended over the start-up
  // screen as the frame without the cursor shows it; outside it, nothing
  // changed.
  int opaque = 0, clear = 0, inside = 0, outside = 0, worst = 0;
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      const bool in = x >= left && x < left + cursor.width && y >= top && y < top + cursor.height;
      if (!in) {
        if (after->At(x, y) != before->At(x, y)) ++outside;
        continue;
      }
      const uint32_t texel = cursor.At(x - left, y - top);
      opaque += (texel >> 24) == 0xFF;
      clear += (texel >> 24) == 0;
      const int e = BlendError(texel, before->At(x, y), after->At(x, y));
      worst = std::max(worst, e);
      inside += e > 2;
    }
  }
  EXPECT_EQ(outside, 0) << "pixels changed outside the cursor";
  EXPECT_EQ(inside, 0) << "cursor pixels off by up to " << worst;
  // The frame shown holds both the cursor's shape and the screen around it.
  EXPECT_GT(opaque, 20);
  EXPECT_GT(clear, 20);
  // The tip is the hot spot: a texel of the cursor lies within a pixel or two
  // of the mouse position.
  bool tip = false;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int tx = static_cast<int>(probe.cursorHotX) + dx, ty = static_cast<int>(probe.cursorHotY) + dy;
      if (tx >= 0 && ty >= 0 && tx < cursor.width && ty < cursor.height) tip = tip || (cursor.At(tx, ty) >> 24) > 0x80;
    }
  EXPECT_TRUE(tip) << "the hot spot is not at the cursor's tip";

  // The ears: the left one's top-left corner at (0, 0), the right one's
  // top-right corner at (1024, 0). Their opaque texels are what the frame
  // shows there.
  struct Ear {
    const char* name;
    const Picture* texels;
    int left;
  };
  for (const Ear& ear : {Ear{"guiLeftEar", &probe.leftEar, 0},
                         Ear{"guiRightEar", &probe.rightEar, kScreenW - probe.rightEar.width}}) {
    SCOPED_TRACE(ear.name);
    const Picture& t = *ear.texels;
    ASSERT_GT(t.width, 0);
    ASSERT_LE(t.width, kScreenW / 2);
    int solid = 0, wrong = 0;
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) {
        const uint32_t texel = t.At(x, y);
        if ((texel >> 24) != 0xFF) continue;
        ++solid;
        wrong += BlendError(texel, 0, after->At(ear.left + x, y)) > 2;
      }
    EXPECT_GT(solid, t.width * t.height / 10);
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
