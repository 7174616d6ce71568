// The game's own GUI over the real engine (headless platform, recording
// device, virtual time, injected mouse): GuiRig with a resource set holding
// every picture, font, text and effect file the buttons, bubbles, panels and
// messages name, made the shared resource manager (g_resMgr).
//
//   class MyTest : public GameGuiRig {};
//   TEST_F(MyTest, X) {
//     Button b; ...
//     RunFrames({{MoveTo(400, 280), Press()}, {Release()}}, [&](int, int) { b.Update(lastDt); });
//     auto quads = Drawn([&] { b.Render(1.0f); });
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/gui/gui_manager.h"
#include "engine/res/res_mgr.h"
#include "support/gui_rig.h"

// One drawn quad, read back from the recording device.
struct DrawnQuad {
  float x1, y1, x2, y2;  // bounds of its corners
  uint32_t color;        // corner 0
  float u0, v0;          // corner 0's texture coordinates
  bool alphaBlend;       // false: additive
  float Width() const { return x2 - x1; }
  float Height() const { return y2 - y1; }
  float CentreX() const { return (x1 + x2) / 2; }
  float CentreY() const { return (y1 + y2) / 2; }
};

class GameGuiRig : public GuiRig {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The quads the call draws in one scene.
  std::vector<DrawnQuad> Drawn(const std::function<void()>& draw);
  // Opens the sound device (the null driver under ctest) so samples load.
  void OpenSound();

  std::unique_ptr<vornResMgr> kit;
};

// Sizes in the set: every button picture is 100 x 40; "guiDialog" is
// 400 x 200 with its hot spot (20, 180); "guiResult" 720 x 500; the cups
// 160 x 180 and the help pages 410 x 300 from (0, 0); "go" 200 x 100 and
// "attention" 300 x 80, both centred. The font "sevilla_decor" has glyphs
// 'A'-'Z' and 'a'-'z' (w 10, pre 2, post 1), '0'-'9', ':' and '.' (w 8, pre 1,
// post 1), '?' (w 10) and ' ' (w 5), all 20 high.
constexpr float kButtonW = 100, kButtonH = 40;
