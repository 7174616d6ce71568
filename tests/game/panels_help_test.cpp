// The puzzle help: its opening, page buttons shown by page, the page kept
// across openings, and a close click taken with a page click.
#include <gtest/gtest.h>

#include "game/app/shared_layers.h"
#include "game/gui/button.h"
#include "game/panels/help.h"
#include "support/game_gui_rig.h"

namespace {

int g_captures = 0;
void CountCapture() { ++g_captures; }

class HelpTest : public GameGuiRig {
 protected:
  void SetUp() override {
    GameGuiRig::SetUp();
    g_captures = 0;
    PanelAnim::s_armCapture = &CountCapture;
  }
  void TearDown() override {
    PanelAnim::s_armCapture = &ArmTransitionCapture;
    GameGuiRig::TearDown();
  }
  void OpenFully(cHelp& h) {
    h.Open();
    for (int i = 0; i < 100 && h.state == 1; ++i) h.Update(0.01f);
    ASSERT_EQ(h.state, 2);
  }
  // Clicks at the button's place (set by the last drawing).
  void Click(cHelp& h, Button* b) {
    Drawn([&] { h.Render(); });
    const int x = static_cast<int>(b->x), y = static_cast<int>(b->y);
    RunFrames({{MoveTo(x, y), Press()}, {Release()}, {MoveTo(0, 0)}}, [&](int, int) { h.Update(lastDt); });
  }
};

TEST_F(HelpTest, PageButtonsByPage) {
  cHelp h;
  OpenFully(h);
  const struct {
    int page;
    bool prev, next;
  } cases[] = {{0, false, true}, {1, true, true}, {6, true, true}, {7, true, false}};
  for (const auto& c : cases) {
    h.page = c.page;
    auto quads = Drawn([&] { h.Render(); });
    // The board, the page (410 x 300 from offset (-205, -120)), then the buttons.
    ASSERT_EQ(quads.size(), 3u + c.prev + c.next) << c.page;
    EXPECT_FLOAT_EQ(quads[1].x1, 512 - 205);
    EXPECT_FLOAT_EQ(quads[1].y1, h.anim.y - 120);
    EXPECT_FLOAT_EQ(quads[1].Width(), 410);
    EXPECT_FLOAT_EQ(quads[1].v0, 900.0f / 1200);
    EXPECT_FLOAT_EQ(quads[1].u0, c.page * 100.0f / 1024) << "the page's own picture";
    EXPECT_FLOAT_EQ(quads[2].CentreX(), 512) << "close";
    if (c.prev) {
      EXPECT_FLOAT_EQ(quads[3].CentreX(), 512 - 170);
    }
    if (c.next) {
      EXPECT_FLOAT_EQ(quads.back().CentreX(), 512 + 170);
    }
  }
}

TEST_F(HelpTest, PagesTurnAndAreKeptAcrossOpenings) {
  cHelp h;
  OpenFully(h);
  Click(h, h.next);
  Click(h, h.next);
  EXPECT_EQ(h.page, 2);
  Click(h, h.prev);
  EXPECT_EQ(h.page, 1);
  Click(h, h.close);
  EXPECT_EQ(h.state, 3);
  for (int i = 0; i < 200 && h.state == 3; ++i) h.Update(0.01f);
  EXPECT_TRUE(h.IsClosed());
  EXPECT_EQ(g_captures, 1);
  OpenFully(h);
  EXPECT_EQ(h.page, 1);
  // The last page: Next is hidden and a pending click on it turns nothing.
  h.page = 7;
  h.next->clicked = true;
  h.Update(0.01f);
  EXPECT_EQ(h.page, 7);
}

TEST_F(HelpTest, CloseAndPageClickInOneUpdateBothHappen) {
  cHelp h;
  OpenFully(h);
  h.page = 3;
  Drawn([&] { h.Render(); });
  // All three stacked at one point: one click reaches each.
  for (Button* b : {h.close, h.prev, h.next}) b->SetPosition(300, 300);
  RunFrames({{MoveTo(300, 300), Press()}, {Release()}}, [&](int, int) { h.Update(lastDt); });
  EXPECT_EQ(h.state, 3);
  EXPECT_EQ(h.page, 2) << "Prev is tested first";
  EXPECT_TRUE(h.next->clicked) << "Next's click stays pending";
}

}  // namespace
