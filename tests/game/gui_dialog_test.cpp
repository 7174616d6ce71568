// The speech bubble: placement and mirroring by the side of the screen, its
// fades on virtual time, the buttons of each type, the self-closing type and
// the order in which clicks are reported.
#include <gtest/gtest.h>

#include "engine/draw/sprite.h"
#include "game/gui/button.h"
#include "game/gui/dialog.h"
#include "game/gui/text_fit.h"
#include "support/game_gui_rig.h"

namespace {

class DialogTest : public GameGuiRig {
 protected:
  // Updates until the bubble is fully shown; the number of updates taken.
  int FadeIn(Dialog& d, float dt) {
    int n = 0;
    while (d.state == 1 && n < 1000) d.Update(dt), ++n;
    return n;
  }
};

TEST_F(DialogTest, PlacedAndMirroredBySide) {
  const struct {
    float x, y;
    float placedX;
    bool flipped, below;
  } cases[] = {
      {540, 400, 560, true, false}, {600, 400, 600, true, false}, {562, 400, 562, true, false},
      {500, 400, 520, false, false}, {450, 400, 450, false, false}, {512, 400, 532, false, false},
      {300, 250, 300, false, true},  {700, 250, 700, true, true},
  };
  for (const auto& c : cases) {
    Dialog d;
    d.Show(c.x, c.y, DIALOG_OK, 1.0f, 1.0f, "Hi");
    FadeIn(d, 0.05f);
    EXPECT_FLOAT_EQ(d.x, c.placedX) << c.x;
    EXPECT_EQ(d.flipped, c.flipped) << c.x;
    EXPECT_EQ(d.below, c.below) << c.y;
    // The bubble: 400 x 200 with its hot spot (20, 180); a mirrored one
    // reaches left of the anchor by the picture's width.
    auto quads = Drawn([&] { d.Render(1.0f); });
    ASSERT_GE(quads.size(), 1u);
    const DrawnQuad& bubble = quads[0];
    const float left = c.flipped ? c.placedX - 420 - 20 : c.placedX - 20 - 20;
    EXPECT_FLOAT_EQ(bubble.x1, left) << c.x;
    EXPECT_FLOAT_EQ(bubble.Width(), 400) << c.x;
    const float top = c.below ? c.y + 150 - 180 : c.y - 180;
    EXPECT_FLOAT_EQ(bubble.y1, top) << c.y;
    EXPECT_EQ(bubble.u0 > 200.0f / 1024, c.flipped) << "left-right mirrored picture";
    EXPECT_EQ(bubble.v0 > 100.0f / 1200, c.below) << "top-bottom mirrored picture";
  }
}

// Above or below its point, the bubble keeps its button row on its lower rim,
// under every line of its text.
TEST_F(DialogTest, ButtonRowLiesUnderTheText) {
  for (float y : {400.0f, 200.0f}) {
    SCOPED_TRACE(y);
    Dialog d;
    d.Show(300, y, DIALOG_OK, 1.0f, 1.0f, "One\nTwo\nThree");
    FadeIn(d, 0.05f);
    const auto quads = Drawn([&] { d.Render(1.0f); });
    ASSERT_GE(quads.size(), 3u);
    const DrawnQuad& bubble = quads.front();
    const DrawnQuad& button = quads.back();
    EXPECT_GT(button.y1, bubble.y1 + bubble.Height() / 2) << "in the lower half";
    EXPECT_LE(button.y2, bubble.y2);
    for (size_t i = 1; i + 1 < quads.size(); ++i) EXPECT_LE(quads[i].y2, button.y1) << "glyph " << i;
  }
}

TEST_F(DialogTest, FadesInInASixthAndOutInAnEighth) {
  Dialog d;
  d.Show(300, 400, DIALOG_OK, 1.0f, 0.7f, "Hello");
  EXPECT_EQ(d.state, 1);
  EXPECT_FLOAT_EQ(d.fade, 0.0f);
  EXPECT_EQ(FadeIn(d, 0.01f), 17);  // 6/s: past 1 after 0.17 s
  EXPECT_EQ(d.state, 2);
  EXPECT_FLOAT_EQ(d.fade, 1.0f);
  auto quads = Drawn([&] { d.Render(0.5f); });
  ASSERT_GE(quads.size(), 2u);  // bubble, text glyphs, the Ok button
  EXPECT_EQ(quads[0].color, 0x7FFFFFFFu);
  EXPECT_FLOAT_EQ(quads[0].Width(), 400 * 0.7f);
  d.FadeOut();
  int n = 0;
  while (d.state == 3 && n < 100) d.Update(0.01f), ++n;
  EXPECT_EQ(n, 13);  // 8/s: below 0 after 0.13 s
  EXPECT_EQ(d.state, 0);
  EXPECT_TRUE(Drawn([&] { d.Render(1.0f); }).empty());
  d.FadeIn();
  EXPECT_EQ(d.state, 1);
  EXPECT_EQ(d.text, "Hello");
}

TEST_F(DialogTest, ButtonsByTypeAndOnlyDrawnOnesHittable) {
  const struct {
    int type;
    int firstKind, secondKind;
    int drawn;  // buttons drawn
  } cases[] = {
      {DIALOG_OK, BUTTON_OK, BUTTON_OK, 1},        {DIALOG_NEXT, BUTTON_NEXT, BUTTON_OK, 1},
      {DIALOG_YES_NO, BUTTON_YES, BUTTON_NO, 2},   {DIALOG_CLOSE, BUTTON_CLOSE, BUTTON_NO, 1},
      {DIALOG_TIMED, BUTTON_TIMED, BUTTON_UNTIMED, 2}, {DIALOG_SELF, BUTTON_TIMED, BUTTON_UNTIMED, 0},
  };
  Dialog d;
  for (const auto& c : cases) {
    d.Show(300, 400, c.type, 1.0f, 1.0f, "");
    FadeIn(d, 0.05f);
    EXPECT_EQ(d.first->kind, c.firstKind) << c.type;
    EXPECT_EQ(d.second->kind, c.secondKind) << c.type;
    auto quads = Drawn([&] { d.Render(1.0f); });
    EXPECT_EQ(quads.size(), 1u + c.drawn) << c.type;  // the bubble and the buttons (no text)
    EXPECT_EQ(d.first->scale > 0, c.drawn >= 1) << c.type;
    EXPECT_EQ(d.second->scale > 0, c.drawn >= 2) << c.type;
  }
  // Yes and No of a bubble at (300, 400) scale 1: x - (-285 +- 45), y - 5.
  d.Show(300, 400, DIALOG_YES_NO, 1.0f, 1.0f, "");
  FadeIn(d, 0.05f);
  Drawn([&] { d.Render(1.0f); });
  EXPECT_FLOAT_EQ(d.first->x, 540);
  EXPECT_FLOAT_EQ(d.second->x, 630);
  EXPECT_FLOAT_EQ(d.first->y, 395);
}

TEST_F(DialogTest, AnswerIsReportedOnceInButtonOrder) {
  Dialog d;
  d.Show(300, 400, DIALOG_YES_NO, 1.0f, 1.0f, "Sure?");
  FadeIn(d, 0.05f);
  Drawn([&] { d.Render(1.0f); });
  int result = -1;
  RunFrames({{MoveTo(630, 395), Press()}, {Release()}, {}}, [&](int frame, int) {
    d.Update(lastDt);
    if (frame == 1) result = d.GetResult();
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(d.GetResult(), 0);
  d.first->clicked = d.second->clicked = true;
  EXPECT_EQ(d.GetResult(), 1);
  EXPECT_EQ(d.GetResult(), 2);
  EXPECT_EQ(d.GetResult(), 0);
}

TEST_F(DialogTest, SelfClosingBubbleWaitsASecondAfterShown) {
  Dialog d;
  d.Show(300, 400, DIALOG_SELF, 1.0f, 1.0f, "Look!");
  std::vector<GuiFrame> frames(30);
  frames[15] = {MoveTo(200, 200), Press()};  // shown by now, too early
  frames[16] = {Release()};
  frames[20] = {Press()};  // after the clock moved a second on
  frames[21] = {Release()};
  std::vector<int> states;
  RunFrames(frames, [&](int frame, int) {
    d.Update(lastDt);
    states.push_back(d.state);
    if (frame == 17) hs.clock.Advance(1000);
  });
  EXPECT_EQ(states[14], 2);
  EXPECT_EQ(states[15], 2);
  EXPECT_EQ(states[19], 2);
  EXPECT_EQ(states[20], 3);
  EXPECT_EQ(states[29], 0);
}

TEST_F(DialogTest, TextThatDoesNotFitIsCutInsideTheBubble) {
  // The test font's letters advance 13 at scale 1.
  const struct {
    const char* text;
    float room;
    int lines;
    const char* shown;
  } cases[] = {
      {"ABCDE", 39, -1, "ABC"},       {"ABCDE", 38.9f, -1, "AB"},   {"AB\nCDEF\nG", 26, -1, "AB\nCD\nG"},
      {"AB\nCD\nEF", 100, 2, "AB\nCD"}, {"", 10, -1, ""},           {"ABC", 0, -1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FitText(kit->GetFont("sevilla_decor"), c.text, c.room, c.lines), c.shown);

  // A bubble at (300, 400), scale 1: the picture spans x 260..660, y 220..420.
  std::string longText;
  for (int line = 0; line < 30; ++line) longText += std::string(40, 'W') + "\n";
  for (float fade : {1.0f, 0.5f}) {
    Dialog d;
    d.Show(300, 400, DIALOG_SELF, 1.0f, 1.0f, longText.c_str());
    FadeIn(d, 0.05f);
    d.fade = fade;
    auto quads = Drawn([&] { d.Render(1.0f); });
    ASSERT_GT(quads.size(), 20u);
    const DrawnQuad& bubble = quads[0];
    for (size_t i = 1; i < quads.size(); ++i) {
      EXPECT_LE(quads[i].x2, bubble.x2) << fade;
      EXPECT_LE(quads[i].y2, bubble.y2 + 0.01f) << fade;
    }
  }
}

}  // namespace
