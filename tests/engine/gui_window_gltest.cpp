// Smoke test: an opened GUI window with a picture and a button drawn through
// the OpenGL device (Xvfb and Mesa's software rasteriser), read back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/sprite.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_image.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_window.h"
#include "support/gl_engine.h"

namespace {

// Returns nullptr if the texture cannot be created or locked. The fill treats the locked pixels as
// one run of w * h values, so it relies on rows following each other without padding.
vornTexture* Filled(VORN_Impl* v, int w, int h, uint32_t argb) {
  vornTexture* t = v->CreateTexture(w, h);
  if (!t) return nullptr;
  uint32_t* p = v->LockTexture(t, false, 0, 0, 0, 0);
  if (!p) return nullptr;
  for (int i = 0; i < w * h; ++i) p[i] = argb;
  v->UnlockTexture(t);
  return t;
}

TEST(GuiWindowGl, AnOpenedWindowShowsItsPictureAndButton) {
  GlEngine g;
  START_OR_SKIP(g, 1024, 768, false);
  VORN_Impl* vorn = g.vorn;
  vornTexture* red = Filled(vorn, 400, 300, 0xFFFF0000u);
  vornTexture* green = Filled(vorn, 100, 40, 0xFF00FF00u);
  ASSERT_NE(red, nullptr);
  ASSERT_NE(green, nullptr);
  // Declared outside the block so the pixels outlive it. The sprites and the manager use the two
  // textures and must be gone before FreeTexture runs.
  std::vector<uint32_t> px;
  {
    vornSprite panel(red, 0, 0, 400, 300);
    vornSprite face(green, 0, 0, 100, 40);
    vornGUIManager m;
    auto* w = new GUIWindow(100, 512, -400, 400, 300);
    m.AddWidget(w);
    m.AddWidget(new GUIImage(5, w, 200, 150, &panel, 1.0f));
    m.AddWidget(new GUIButton(1, w, 100, 50, &face, nullptr, nullptr, 0, 0, false, 0));
    w->StartTransition(512, 384, GUI_TRANSITION_BOUNCE);
    // The first update runs whatever the kind is, and 120 updates (two seconds) bound the wait.
    for (int i = 0; i < 120 && (i == 0 || w->kind != GUI_TRANSITION_NONE); ++i) m.Update(1.0f / 60.0f);
    m.Update(1.0f / 60.0f);
    EXPECT_TRUE(w->enabled);
    ASSERT_TRUE(vorn->BeginScene(nullptr));
    vorn->ClearTarget(0xFF000000u);
    m.Render();
    vorn->EndScene();
    px = g.Read();
  }
  vorn->FreeTexture(red);
  vorn->FreeTexture(green);

  ASSERT_EQ(g.width, 1024);
  ASSERT_EQ(g.height, 768);
  auto at = [&](int x, int y) { return g.At(px, x, y); };
  // Centred on (512, 384), a 400 by 300 window covers x 312 to 711 and y 234 to 533; these two
  // points lie near opposite corners.
  EXPECT_EQ(at(330, 250), 0xFF0000u);  // the picture, over the whole window
  EXPECT_EQ(at(700, 520), 0xFF0000u);
  EXPECT_EQ(at(412, 284), 0x00FF00u);  // the button at (362, 264)-(462, 304)
  EXPECT_EQ(at(362, 264), 0x00FF00u);
  EXPECT_EQ(at(361, 284), 0xFF0000u);
  // One pixel left of the window, the first column past its right edge (312 + 400 = 712), and one
  // row above its top.
  EXPECT_EQ(at(311, 384), 0u);  // outside the window
  EXPECT_EQ(at(712, 384), 0u);
  EXPECT_EQ(at(512, 233), 0u);
}

}  // namespace
