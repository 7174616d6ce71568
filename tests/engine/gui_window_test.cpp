// GUI windows: placement, visibility, the six transitions and their end
// states, and the bubble burst, over the real engine and resources.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/particles/particle_effect.h"
#include "gui_layout.h"

namespace {

// One frame at 60 Hz. A limit of 600 updates is therefore ten seconds.
constexpr float kDt = 1.0f / 60.0f;

// Adds a way to run a window by itself, with no manager updating it.
class GuiWindowTest : public GuiRig {
 protected:
  // Updates until the transition ends (at most `limit` updates); the count.
  static int RunToEnd(GUIWindow& w, int limit = 600) {
    // The count reaches the limit when a transition does not end, so callers compare the two and a
    // stuck window fails the test instead of hanging it.
    int n = 0;
    while (w.kind != GUI_TRANSITION_NONE && n < limit) {
      w.Update(kDt);
      ++n;
    }
    return n;
  }
};

TEST_F(GuiWindowTest, OpensFromAboveTheScreenWithABounceAndBubbles) {
  // The window is 390 high, so its bottom edge starts at -624 + 195 = -429.
  GUIWindow w(1, 512, -624, 400, 390);
  ASSERT_NE(w.bubbles, nullptr);
  EXPECT_TRUE(w.visible);
  // Visibility is worked out in Update; a new window reports true until the first one.
  w.Update(kDt);
  EXPECT_FALSE(w.visible);  // wholly above the screen

  w.StartTransition(512, 400, GUI_TRANSITION_BOUNCE);
  EXPECT_FALSE(w.enabled);
  // Both keys are half the window's width, 400 / 2. Half its height would be 195.
  EXPECT_EQ(w.bubbles->Curve(CURVE_AREA_WIDTH).keys[0].value, 200.0f);
  EXPECT_EQ(w.bubbles->Curve(CURVE_AREA_HEIGHT).keys[0].value, 200.0f);
  EXPECT_EQ(w.bubbles->Curve(CURVE_AREA_WIDTH).value, 200.0f);  // started with the new key
  EXPECT_GE(w.bubbles->age, 0.0f);
  EXPECT_EQ(w.bubbles->position.x, 512.0f);
  EXPECT_EQ(w.bubbles->position.y, 400.0f);

  // The first update already puts the centre on the target at full size, so the bounce leaps from
  // there and does not slide in from the old place.
  w.Update(kDt);
  EXPECT_TRUE(w.visible);
  EXPECT_EQ(w.currentX, 512.0f);
  EXPECT_EQ(w.currentY, 400.0f);
  EXPECT_EQ(w.scaleX, 1.0f);
  EXPECT_EQ(w.scaleY, 1.0f);
  // Opacity climbs by 3 per second, which makes 0.05 after one step.
  EXPECT_FLOAT_EQ(w.alpha, 3.0f * kDt);

  // Screen y grows downwards, so the highest point of the leap is the smallest y.
  float highest = w.currentY;
  bool landed = false;
  int n = 0;
  while (w.kind != GUI_TRANSITION_NONE && n < 600) {
    w.Update(kDt);
    ++n;
    highest = std::min(highest, w.currentY);
    // Phase 2 begins with the landing. The flag keeps the exact check to the first frame of that
    // phase, since the window may still move after it.
    if (w.phase == 2 && !landed) {
      landed = true;
      EXPECT_EQ(w.currentY, 400.0f);  // lands exactly on its target
    }
    if (!landed) {
      EXPECT_LE(w.currentY, 400.0f);
    }
    EXPECT_EQ(w.enabled, w.kind == GUI_TRANSITION_NONE);
  }
  EXPECT_TRUE(landed);
  EXPECT_GT(400.0f - highest, 70.0f);  // the leap: about 80-90 pixels
  EXPECT_LT(400.0f - highest, 100.0f);
  // The leap and what follows it take less than a second.
  EXPECT_LT(n, 60);
  EXPECT_TRUE(w.enabled);
  EXPECT_EQ(w.kind, GUI_TRANSITION_NONE);
  EXPECT_EQ(w.wobble, 0.0f);
  EXPECT_EQ(w.alpha, 1.0f);
  EXPECT_EQ(w.currentY, 400.0f);
  // The rectangle is centred on currentY, so its top and bottom add up to twice 400.
  EXPECT_EQ(w.rect.y1 + w.rect.y2, 800.0f);
  // The burst is under way and draws with the bubble animation.
  EXPECT_GT(w.bubbles->count, 0);
  ASSERT_NE(w.bubbleAnimation, nullptr);
  EXPECT_EQ(w.bubbleAnimation->hotX, 32.0f);
  EXPECT_EQ(w.bubbleAnimation->quad.blend, 0u);
  EXPECT_EQ(w.bubbleAnimation->quad.v[2].z, 0.0f);
  ASSERT_TRUE(e->BeginScene(nullptr));
  // Cleared after BeginScene so that the draws counted below come from the window's own Render.
  devices.device->ClearLog();
  w.Render();
  e->EndScene();
  EXPECT_FALSE(devices.device->draws.empty());
}

TEST_F(GuiWindowTest, TransitionsEndWhereTheyShould) {
  // The values a and b are passed on as the last two arguments of StartTransition. Growing and
  // vanishing is the one case that ignores the target: it ends at the starting centre with alpha
  // and scale at 0.
  const struct {
    const char* name;
    int kind;
    float a, b;
    float endX, endY;  // where the centre ends
    float alpha, scale;
  } cases[] = {
      {"glide", GUI_TRANSITION_GLIDE, 5, 0, 700, 100, 1, 1},
      {"fade, jump, fade in", GUI_TRANSITION_FADE_JUMP, 2, 100, 700, 100, 1, 1},
      {"grow past 1.2 and settle", GUI_TRANSITION_GROW_SETTLE, 3, 1, 700, 100, 1, 1},
      {"grow and vanish in place", GUI_TRANSITION_GROW_VANISH, 6, 1, 300, 300, 0, 0},
      {"bounce", GUI_TRANSITION_BOUNCE, 0, 0, 700, 100, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GUIWindow w(1, 300, 300, 200, 100);
    w.Update(kDt);
    // The fractions are dropped from the target, which is why the table expects exactly 700 and
    // 100.
    w.StartTransition(700.9f, 100.2f, c.kind, c.a, c.b);
    EXPECT_FALSE(w.enabled);
    const int n = RunToEnd(w);
    EXPECT_LT(n, 600);
    EXPECT_TRUE(w.enabled);
    EXPECT_EQ(w.kind, GUI_TRANSITION_NONE);
    EXPECT_EQ(w.currentX, c.endX);
    EXPECT_EQ(w.currentY, c.endY);
    EXPECT_EQ(w.alpha, c.alpha);
    EXPECT_EQ(w.scaleX, c.scale);
    EXPECT_EQ(w.scaleY, c.scale);
    EXPECT_TRUE(w.visible);  // even at size zero, its centre is on the screen
  }
}

// This kind is kept out of the table above because its end position is not the requested target.
TEST_F(GuiWindowTest, EasedGlideStopsWhereThePulsePeaks) {
  GUIWindow w(1, 200, 200, 100, 100);
  w.StartTransition(600, 500, GUI_TRANSITION_EASE_PULSE, 7, 8);
  // Half size and zero alpha are set by StartTransition itself, before any update.
  EXPECT_EQ(w.scaleX, 0.5f);
  EXPECT_EQ(w.alpha, 0.0f);
  float peak = 0.0f;
  int n = 0;
  while (w.kind != GUI_TRANSITION_NONE && n < 600) {
    w.Update(kDt);
    ++n;
    peak = std::max(peak, w.scaleX);
  }
  // The scale overshoots its final value of 1 before the transition ends and sets it back.
  EXPECT_GT(peak, 1.15f);
  EXPECT_TRUE(w.enabled);
  EXPECT_EQ(w.scaleX, 1.0f);
  EXPECT_EQ(w.alpha, 1.0f);
  // The target moved to where the glide stopped, short of (600, 500).
  EXPECT_EQ(w.targetX, w.currentX);
  EXPECT_EQ(w.targetY, w.currentY);
  // The start was x = 200, so the glide covers more than 300 of the 400 pixels asked for.
  EXPECT_GT(w.currentX, 500.0f);
  EXPECT_LT(w.currentX, 600.0f);
}

TEST_F(GuiWindowTest, FadeOutOfOneFrameJumpsThenFadesIn) {
  GUIWindow w(1, 100, 100, 50, 50);
  w.StartTransition(400, 300, GUI_TRANSITION_FADE_JUMP, 2, 100);
  // At 100 per second one step takes off 100 / 60, about 1.67, more than the whole alpha. The
  // fade-out, the jump and the change to phase 1 thus all happen in this update.
  w.Update(kDt);
  EXPECT_EQ(w.alpha, 0.0f);
  EXPECT_EQ(w.phase, 1);
  EXPECT_EQ(w.currentX, 400.0f);
  EXPECT_EQ(w.currentY, 300.0f);
  // The fade-in uses the other speed: 2 / 60, about 0.033. The window stays disabled until it
  // completes.
  w.Update(kDt);
  EXPECT_FLOAT_EQ(w.alpha, 2.0f * kDt);
  EXPECT_FALSE(w.enabled);
}

TEST_F(GuiWindowTest, VanishedWindowLeavesItsControlsUnhittable) {
  vornGUIManager& m = Manager();
  GuiLayout l = GuiLayout::Build(m, Resources());
  l.window->StartTransition(0, 0, GUI_TRANSITION_GROW_VANISH, 6, 1);
  int frames = 0;
  RunQuietFrames(120, [&](int f) {
    // Holds one more than the last f that still saw the transition, so a value below 120 shows
    // that it ended within the run.
    if (l.window->kind != GUI_TRANSITION_NONE) frames = f + 1;
  });
  EXPECT_LT(frames, 120);
  EXPECT_TRUE(l.window->enabled);
  EXPECT_TRUE(l.window->visible);
  for (vornGUIObject* c : {static_cast<vornGUIObject*>(l.button), static_cast<vornGUIObject*>(l.slider),
                           static_cast<vornGUIObject*>(l.entry), static_cast<vornGUIObject*>(l.label)}) {
    // The window's scale of 0 collapses its controls to empty rectangles. That alone keeps them
    // from being hit, as the window itself stays enabled and visible.
    EXPECT_EQ(c->rect.x1, c->rect.x2);
    EXPECT_EQ(c->rect.y1, c->rect.y2);
  }
  EXPECT_EQ(RunFrames({{MoveTo(512, 384), Press()}, {Release()}}), (std::vector<int>{0, 0}));
  EXPECT_EQ(m.captured, nullptr);
}

// Rounding goes towards zero, not down: -3.7 becomes -3, where a floor would give -4.
TEST_F(GuiWindowTest, TargetsKeepTheirWholePart) {
  const struct {
    float in, out;
  } cases[] = {{517.9f, 517}, {-0.5f, 0}, {-3.7f, -3}, {12, 12}, {1e9f, 1e9f}};
  for (const auto& c : cases) {
    GUIWindow w(1, 0, 0, 10, 10);
    // Kind 99 is not a known transition; the target is stored whatever the kind.
    w.StartTransition(c.in, c.in, 99);
    EXPECT_EQ(w.targetX, c.out) << c.in;
    EXPECT_EQ(w.targetY, c.out) << c.in;
    w.ResetAt(c.in, c.in);
    EXPECT_EQ(w.currentX, c.out) << c.in;
    EXPECT_EQ(w.targetY, c.out) << c.in;
  }
}

// An unknown kind has no end state, so nothing moves the window or enables it again.
TEST_F(GuiWindowTest, UnknownKindHoldsTheWindowDisabledEvenAfterReset) {
  GUIWindow w(1, 512, 384, 100, 100);
  w.StartTransition(600, 600, 9, 1, 1);
  for (int i = 0; i < 30; ++i) w.Update(kDt);
  EXPECT_EQ(w.kind, 9);
  EXPECT_FALSE(w.enabled);
  EXPECT_EQ(w.currentX, 512.0f);
  EXPECT_EQ(w.currentY, 384.0f);
  // The reset places the window and clears the kind but leaves enabled as it was; in the tests
  // above it comes back when a transition runs to its end.
  w.ResetAt(300, 300);
  w.Update(kDt);
  EXPECT_EQ(w.kind, GUI_TRANSITION_NONE);
  EXPECT_FALSE(w.enabled);
  EXPECT_EQ(w.currentX, 300.0f);
  EXPECT_EQ(w.alpha, 1.0f);
}

// With a half size of 50, a centre at y = -50 puts the bottom edge exactly on 0, which does not
// count as overlap; -49 leaves one row on the screen. The far sides work alike: 1074 - 50 = 1024
// and 818 - 50 = 768.
TEST_F(GuiWindowTest, VisibleExactlyWhileOverlappingTheScreen) {
  const struct {
    float x, y;
    bool visible;
  } cases[] = {{512, -50, false}, {512, -49, true},  {-50, 384, false}, {-49, 384, true},
               {1074, 384, false}, {1073, 384, true}, {512, 818, false}, {512, 817, true}};
  for (const auto& c : cases) {
    GUIWindow w(1, c.x, c.y, 100, 100);
    w.Update(kDt);
    EXPECT_EQ(w.visible, c.visible) << c.x << ", " << c.y;
  }
}

TEST_F(GuiWindowTest, WithoutTheBubblesResourceTheBurstIsSkipped) {
  // Declared before the window so that it is destroyed after it.
  auto none = std::make_unique<vornResMgr>();  // the newest manager: nothing declared
  GUIWindow w(1, 512, -300, 100, 100);
  EXPECT_EQ(w.bubbles, nullptr);
  EXPECT_EQ(w.bubbleAnimation, nullptr);
  w.StartTransition(512, 400, GUI_TRANSITION_BOUNCE);
  EXPECT_LT(RunToEnd(w), 60);
  EXPECT_TRUE(w.enabled);
  // Both bubble pointers are null here; the test asks just that drawing copes with that.
  w.Render();
}

}  // namespace
