// The game's picture button on the real engine with injected mouse input:
// which press and release sequences click, its edges, and what it draws.
#include <gtest/gtest.h>

#include "engine/draw/sprite.h"
#include "game/gui/button.h"
#include "support/game_gui_rig.h"

namespace {

// Plays scripted mouse frames into a Button and checks the clicks it reports and the quad it
// draws. RunFrames hands over each frame's input, the callback updates the button with lastDt, and
// WasClicked or Render is read afterwards. WasClicked clears the click it reports, so Clicks can
// ask after every update without counting one twice. The mouse is shared by the cases of a test,
// so each case ends with a frame that lets it go or moves it away.
class ButtonTest : public GameGuiRig {
 protected:
  // Runs the frames with the button updated in each; counts clicks taken.
  int Clicks(Button& b, const std::vector<GuiFrame>& frames) {
    int clicks = 0;
    RunFrames(frames, [&](int, int) {
      b.Update(lastDt);
      if (b.WasClicked()) ++clicks;
    });
    return clicks;
  }
};

TEST_F(ButtonTest, ClickRulesAndEdges) {
  // Button centred at (500, 300), 100 x 40: x 450..550, y 280..320.
  const struct {
    const char* what;
    // The hit area shrinks about the centre: at 0.5 it reaches 25 either side of 500, so 476 hits
    // and 470 misses; at 0 nothing is left to hit.
    float scale;
    // One entry is one frame, and {} is a frame without input. In the last case the release and
    // the move away share a frame, and the click does not count.
    std::vector<GuiFrame> frames;
    int clicks;
  } cases[] = {
      {"press and release inside", 1, {{MoveTo(500, 300), Press()}, {Release()}, {}}, 1},
      {"held over several frames", 1, {{MoveTo(500, 300), Press()}, {}, {MoveTo(510, 305)}, {Release()}}, 1},
      {"press inside, out, release", 1, {{MoveTo(500, 300), Press()}, {MoveTo(700, 300)}, {Release()}}, 0},
      {"press outside, in, release", 1, {{MoveTo(700, 300), Press()}, {MoveTo(500, 300)}, {Release()}}, 0},
      {"top-left corner is inside", 1, {{MoveTo(450, 280), Press()}, {Release()}}, 1},
      {"right edge is outside", 1, {{MoveTo(550, 300), Press()}, {Release()}}, 0},
      {"bottom edge is outside", 1, {{MoveTo(500, 320), Press()}, {Release()}}, 0},
      {"scaled by half: x 475..525", 0.5f, {{MoveTo(476, 300), Press()}, {Release()}}, 1},
      {"scaled by half, outside", 0.5f, {{MoveTo(470, 300), Press()}, {Release()}}, 0},
      {"scale 0 cannot be hit", 0, {{MoveTo(500, 300), Press()}, {Release()}}, 0},
      {"click left before taken is lost", 1, {{MoveTo(500, 300), Press()}, {Release(), MoveTo(700, 300)}}, 0},
  };
  for (const auto& c : cases) {
    Button b;
    b.SetPosition(500, 300);
    b.SetScale(c.scale);
    EXPECT_EQ(Clicks(b, c.frames), c.clicks) << c.what;
    RunFrames({{MoveTo(0, 0)}, {}}, nullptr);  // nothing carried into the next case
  }
}

TEST_F(ButtonTest, ClickIsTakenOnce) {
  Button b;
  b.SetPosition(500, 300);
  b.SetScale(1);
  RunFrames({{MoveTo(500, 300), Press()}, {Release()}}, [&](int, int) { b.Update(lastDt); });
  EXPECT_TRUE(b.WasClicked());
  EXPECT_FALSE(b.WasClicked());
}

TEST_F(ButtonTest, DrawsThePictureOfItsState) {
  Button b;
  b.SetKind(BUTTON_NEXT);  // pair 13 and 14 in the set: x 400 and 500, y 80
  b.SetPosition(500, 300);
  b.SetScale(1);
  const struct {
    const char* what;
    std::vector<GuiFrame> frames;
    float u, centreY;
  } cases[] = {
      {"released", {{MoveTo(10, 10)}}, 400.0f / 1024, 300},
      {"hovered", {{MoveTo(500, 300)}}, 500.0f / 1024, 300},
      {"held", {{MoveTo(500, 300), Press()}}, 500.0f / 1024, 301},
  };
  for (const auto& c : cases) {
    RunFrames(c.frames, [&](int, int) { b.Update(lastDt); });
    auto quads = Drawn([&] { b.Render(0.5f); });
    ASSERT_EQ(quads.size(), 1u) << c.what;
    EXPECT_FLOAT_EQ(quads[0].u0, c.u) << c.what;
    EXPECT_FLOAT_EQ(quads[0].v0, 80.0f / 1200) << c.what;
    EXPECT_FLOAT_EQ(quads[0].CentreX(), 500) << c.what;
    EXPECT_FLOAT_EQ(quads[0].CentreY(), c.centreY) << c.what;
    EXPECT_FLOAT_EQ(quads[0].Width(), kButtonW) << c.what;
    // Half alpha is 0.5 x 255 = 127.5, cut to 0x7F in the top byte; the colour itself stays white.
    EXPECT_EQ(quads[0].color, 0x7FFFFFFFu) << c.what;
    RunFrames({{Release()}}, nullptr);
  }
}

TEST_F(ButtonTest, EveryKindTakesItsOwnPairAndBadKindsAreRefused) {
  Button b;
  b.SetScale(1);
  for (int kind = 1; kind <= 12; ++kind) {
    b.SetKind(kind);
    ASSERT_EQ(b.kind, kind);
    // Two pictures a kind, six to a row: kind 4 starts at 6, and 6 % 6 = 0 puts it back at x 400,
    // its pressed one at 500.
    const int at = (kind - 1) * 2;
    EXPECT_FLOAT_EQ(b.normal->texX, 400.0f + (at % 6) * 100) << kind;
    EXPECT_FLOAT_EQ(b.pressed->texX, 400.0f + ((at + 1) % 6) * 100) << kind;
    EXPECT_FLOAT_EQ(b.normal->hotX, 50) << kind;
    EXPECT_FLOAT_EQ(b.pressed->hotY, 20) << kind;
  }
  // The loop left kind 12 in place, and a refused kind must not disturb it. 0 and 13 are the first
  // values past either end.
  for (int bad : {0, 13, -1}) {
    b.SetKind(bad);
    EXPECT_EQ(b.kind, 12) << bad;
    EXPECT_EQ(ButtonPictureName(bad, false), nullptr);
  }
}

}  // namespace
