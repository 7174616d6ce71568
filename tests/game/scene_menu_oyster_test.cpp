// The main-menu oyster over the real engine and GUI toolkit on the headless
// platform: its state walk on fixed steps, the menu window's transitions,
// which clicks count, and its drawing state.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/draw/anim_vaf.h"
#include "engine/draw/sprite.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_window.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/scene/menu_oyster.h"
#include "support/gui_rig.h"
#include "support/png_maker.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// The shell: 10 frames at 16 a second, one frame every 4 steps. Closing runs
// longer from frame 9 than the window's half-second fade out, as the data's
// shell must, or the window would stay where state 7 froze it.
constexpr int kFrames = 10;

std::string OysterVaf() {
  std::string s = "ANIMATION {\n TEXTURE = \"oyp\"\n HOTSPOT = 100, 80\n FRAMES = 10 FPS = 16 MODE = LOOP\n";
  for (int i = 0; i < kFrames; ++i) s += " RECT = 0, 0, 0, " + std::to_string(i * 20) + ", 0, 20, 80\n";
  return s + "}\n";
}

class OysterTest : public GuiRig {
 protected:
  void SetUp() override {
    GuiRig::SetUp();
    Write("oy.png", testpng::Make(256, 256, std::vector<uint32_t>(256 * 256, 0xFFFFFFFFu)));
    Write("oyp0.png", testpng::Make(200, 80, std::vector<uint32_t>(200 * 80, 0xFFFFFFFFu)));
    Write("oyster.vaf", OysterVaf());
    std::string vrc =
        "INCLUDE \"gui_test.vrc\"\n"
        "TEXTURE oytex { FILENAME = \"oy.png\" }\n"
        "VAF oyster { FILENAME = \"oyster.vaf\" }\n"
        "SPRITE oyster { TEXTURE = \"oytex\" RECT = 0, 0, 200, 60 }\n"
        "SPRITE gui_menu { TEXTURE = \"oytex\" RECT = 0, 0, 139, 243 }\n";
    for (const char* n : {"game", "options", "profile", "about", "help", "exit"})
      for (int k = 1; k <= 2; ++k)
        vrc += "SPRITE gui_menu_" + std::string(n) + std::to_string(k) +
               " { TEXTURE = \"oytex\" RECT = 0, 0, 100, 24 }\n";
    Write("oyster_test.vrc", vrc);
    m_res = std::make_unique<vornResMgr>("oyster_test.vrc");
    g_resMgr = m_res.get();
    oyster = std::make_unique<OysterObj>();
  }
  void TearDown() override {
    oyster.reset();
    g_resMgr = nullptr;
    m_res.reset();
    GuiRig::TearDown();
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Write(const std::string& name, const std::string& text) {
    Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }

  int Step(float dt = kDt) {
    oyster->Update(dt, scene);
    return oyster->GetResult();
  }
  GUIWindow& Window() { return *static_cast<GUIWindow*>(oyster->Gui()->FindWidget(OYSTER_WINDOW)); }
  vornAnimVAF& Shell() { return *g_resMgr->GetVAF("oyster"); }
  float Row() const { return oyster->GetPosition(const_cast<vornVec3&>(pos)).y; }
  // Steps until the oyster reports `result`; the number of steps, or -1.
  int StepUntil(int result, int limit = 400) {
    for (int i = 1; i <= limit; ++i)
      if (Step() == result) return i;
    return -1;
  }
  // Opens the oyster and lets the window settle, enabled, at its open place.
  void OpenFully() {
    ASSERT_GT(StepUntil(6), 0);
    for (int i = 0; i < 60; ++i) Step();
    ASSERT_EQ(Window().kind, GUI_TRANSITION_NONE);
    ASSERT_TRUE(Window().enabled);
  }
  // Screen point of a menu line, from its window-local centre.
  static GuiInput At(float localY) {
    return MoveTo(447 + 67, static_cast<int>(std::floor(316.5f + localY)));
  }
  // A click over two engine frames, with the oyster updated in each; the
  // results of the two frames.
  std::vector<int> Click(float localY, const std::function<void(int)>& between = nullptr) {
    std::vector<int> results;
    RunFrames({{At(localY), Press()}, {Release()}}, [&](int frame, int) {
      if (frame == 1 && between) between(frame);
      results.push_back(Step(lastDt));
    });
    return results;
  }

  std::unique_ptr<vornResMgr> m_res;
  std::unique_ptr<OysterObj> oyster;
  AquaList scene;
  vornVec3 pos;
};

TEST_F(OysterTest, OpensAfterOneSecondAndTheWindowFadesInAtFrameNine) {
  EXPECT_EQ(Shell().currentFrame, 0);
  EXPECT_EQ(Window().currentY, std::trunc(Row() - 120.0f - 1024.0f));
  // More than a second closed and waiting; the next step starts the opening,
  // forward once.
  const int waited = StepUntil(2) - 1;
  EXPECT_EQ(waited, 61);  // sixty steps of 1/60 s make a second, not more
  EXPECT_TRUE(Shell().playing);
  EXPECT_EQ(Shell().mode, 0);
  EXPECT_EQ(Shell().currentFrame, 0);
  int steps = 0;
  while (Shell().currentFrame < 9 && steps < 100) {
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(Window().kind, Shell().currentFrame == 9 ? GUI_TRANSITION_FADE_JUMP : GUI_TRANSITION_NONE);
    ++steps;
  }
  EXPECT_EQ(steps, 9 * 4);
  EXPECT_EQ(Window().targetX, 517.0f);
  EXPECT_EQ(Window().targetY, std::trunc(Row() - 120.0f));
  EXPECT_EQ(Window().speedA, 2.0f);
  EXPECT_EQ(Window().speedB, 100.0f);
  // The shell stops one frame time later: open, though the window still
  // fades in.
  EXPECT_EQ(StepUntil(6, 10), 4 + 1);
  EXPECT_FALSE(Window().enabled);
  EXPECT_EQ(Window().currentY, std::trunc(Row() - 120.0f));
  const int fading = StepUntil(-1, 40);  // never: the result stays 6
  EXPECT_EQ(fading, -1);
  EXPECT_TRUE(Window().enabled);
  EXPECT_EQ(Window().alpha, 1.0f);
}

TEST_F(OysterTest, EachLineIsReportedOnlyInTheFrameOfItsClick) {
  OpenFully();
  const struct {
    float y;
    int result;
  } lines[] = {{30, OYSTER_PLAY}, {65, OYSTER_OPTIONS}, {98, OYSTER_PROFILES},
               {134, OYSTER_ABOUT}, {165, OYSTER_HELP}, {206, OYSTER_EXIT}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.y);
    EXPECT_EQ(Click(l.y), (std::vector<int>{6, l.result}));
    EXPECT_EQ(Step(), 6);
  }
}

TEST_F(OysterTest, ClicksWhileHeldOrClosingAreLost) {
  OpenFully();
  // Held while a confirmation shows: the release reaches nobody.
  EXPECT_EQ(Click(30, [&](int) { oyster->SetState(0); }), (std::vector<int>{6, 0}));
  oyster->SetState(6);
  EXPECT_EQ(Step(), 6);
  // Closing: the button is let go in the first closing frame, while the
  // window is still enabled; the choice is not reported.
  EXPECT_EQ(Click(30, [&](int) {
              oyster->SetState(4);
              EXPECT_EQ(Step(), 4);
            }),
            (std::vector<int>{6, 5}));
}

TEST_F(OysterTest, ClosesBackwardAndTheWindowLeavesUpward) {
  OpenFully();
  oyster->SetState(4);
  EXPECT_EQ(Step(), 4);
  EXPECT_TRUE(Shell().playing);
  EXPECT_EQ(Shell().mode, VORN_ANIM_REV);
  EXPECT_EQ(Shell().currentFrame, 9);
  EXPECT_EQ(Step(), 5);
  EXPECT_EQ(Window().kind, GUI_TRANSITION_FADE_JUMP);
  EXPECT_EQ(Window().targetY, std::trunc(Row() - 120.0f - 1024.0f));
  EXPECT_EQ(Window().speedB, 2.0f);
  const int closing = StepUntil(7);
  EXPECT_EQ(closing, 9 * 4 + 4);  // back to frame 0, one more frame time, then reported
  EXPECT_EQ(Shell().currentFrame, 0);
  for (int i = 0; i < 40; ++i) ASSERT_EQ(Step(), 7);  // repeats until the menu acts
  EXPECT_EQ(Window().currentY, std::trunc(Row() - 120.0f - 1024.0f));
  EXPECT_FALSE(Window().visible);
}

TEST_F(OysterTest, HeldStillNothingMoves) {
  for (int i = 0; i < 30; ++i) Step();
  oyster->SetState(0);
  for (int i = 0; i < 120; ++i) ASSERT_EQ(Step(), 0);  // the one-second wait never ends
  EXPECT_FALSE(Shell().playing);
  EXPECT_EQ(Window().kind, GUI_TRANSITION_NONE);
  oyster->SetState(1);
  EXPECT_NE(StepUntil(2, 40), -1);  // it resumes where it was held
}

TEST_F(OysterTest, MenuGivenToAClosedOysterCannotBeClicked) {
  oyster->SetState(6);
  EXPECT_EQ(Click(30), (std::vector<int>{6, 6}));
  EXPECT_LT(Window().rect.y2, 0.0f);
}

TEST_F(OysterTest, BoundsAndPosition) {
  vornVec3 b;
  oyster->GetBounds(b);
  EXPECT_EQ(b.x, 390.0f);
  EXPECT_EQ(b.y, 634.0f);
  EXPECT_EQ(b.z, 259.0f);
  vornVec3 p;
  oyster->GetPosition(p);
  EXPECT_EQ(p.x, 512.0f);
  EXPECT_FLOAT_EQ(p.y, 768.0f - 384.0f / 1100.0f * 600.0f);
  EXPECT_EQ(p.z, 600.0f);
  EXPECT_EQ(oyster->GetType(), 4100);
}

TEST_F(OysterTest, DrawingSwitchesTheDepthTestOffForTheRestOfTheFrame) {
  OpenFully();
  ASSERT_TRUE(e->BeginScene(nullptr));
  e->SetDepthTest(true);
  devices.device->ClearLog();
  oyster->Render();
  vornSprite after(*g_resMgr->GetSprite("oyster"));
  after.Draw(0, 0);  // a later object of the frame
  e->EndScene();
  auto& draws = devices.device->draws;
  ASSERT_GE(draws.size(), 1u);
  for (const auto& d : draws) EXPECT_FALSE(d.state.depthTest);
  // Picture, shell, plaque and six lines, the last one drawn by the test.
  int quads = 0;
  for (const auto& d : draws) quads += d.primitives;
  EXPECT_EQ(quads, 2 + 1 + 6 + 1);
}

TEST_F(OysterTest, ShutOysterDrawsNoMenuLineBeforeItsWindowIsPlaced) {
  // The first second, before the shell opens: the GUI has had no update, so
  // its lines have no place yet; drawn, they would show in the top-left corner.
  for (int i = 0; i < 30; ++i) Step();
  ASSERT_EQ(oyster->GetResult(), 1);
  ASSERT_TRUE(e->BeginScene(nullptr));
  devices.device->ClearLog();
  oyster->Render();
  e->EndScene();
  int quads = 0;
  for (const auto& d : devices.device->draws) quads += d.primitives;
  EXPECT_EQ(quads, 2);  // picture and shell only
}

#ifdef NEREON_DEMO_DATA
// The demo oyster's shell reaches frame 9 while opening, and closes from
// there more slowly than the window fades out, so the window is gone before
// state 7 stops moving it.
TEST(OysterDemoData, ShellHasTheWindowFrameAndClosesSlowerThanTheWindowFades) {
  std::ifstream in(std::string(NEREON_BINARY_DIR) + "/run/data/oyster.vaf", std::ios::binary);
  ASSERT_TRUE(in) << "build the demo data first";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  vornVafScript vaf;
  ParseVafScript(text.data(), static_cast<int>(text.size()), &vaf);
  EXPECT_GE(vaf.frames, 10);
  EXPECT_EQ(static_cast<int>(vaf.records.size()), vaf.frames);
  ASSERT_TRUE(vaf.hasFps);
  EXPECT_GT(10.0f / vaf.fps, 0.5f);
  EXPECT_STRNE(vaf.texturePrefix, "");
}
#endif

}  // namespace
