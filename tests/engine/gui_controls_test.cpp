// What the controls draw and play, isolated on the stand-in engine: pictures,
// colours and positions at the window's alpha and scale, and the samples.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gui_layout.h"
#include "support/fake_engine.h"

namespace {

// Keeps the handles in the order they were played. `looped` stays true once any sample has been
// asked to loop, so one check at the end covers them all.
class SoundTap : public FakeEngine {
 public:
  void PlaySample(int handle, bool loop) override {
    played.push_back(handle);
    looped = looped || loop;
  }
  std::vector<int> played;
  bool looped = false;
};

constexpr float kDt = 1.0f / 60.0f;

class GuiControlsTest : public ::testing::Test {
 protected:
  // Files listed with a texture size are registered by that size alone; the others are registered
  // with their bytes. This must be done before the resource manager is made, since it reads its
  // script through the fake engine.
  GuiControlsTest() {
    const auto sizes = GuiDataTextureSizes();
    for (const auto& [name, bytes] : GuiDataFiles()) {
      auto it = sizes.find(name);
      if (it != sizes.end()) {
        fake.AddTextureFile(name, it->second.first, it->second.second);
      } else {
        fake.AddFile(name, bytes);
      }
    }
    res = std::make_unique<vornResMgr>("gui_test.vrc");
    window = std::make_unique<GUIWindow>(100, 512, 384, 400, 300);
    window->Update(kDt);
  }
  // Updates the window, then the control, and draws the control alone.
  void Draw(vornGUIObject& w) {
    // The window goes first, because the control takes its position, scale and visibility from it.
    // The quads are cleared after both updates, so what remains comes from the control's own
    // Render.
    window->Update(kDt);
    w.Update(kDt);
    fake.quads.clear();
    w.Render();
  }

  SoundTap fake;
  // Members are destroyed in reverse order: the window and the resources go while the scope is
  // still in force, and `fake` outlives the scope that points to it.
  FakeEngineScope scope{&fake};
  std::unique_ptr<vornResMgr> res;
  std::unique_ptr<GUIWindow> window;
};

void ExpectCorners(const vornQuad& q, uint32_t color) {
  for (const vornVertex& v : q.v) EXPECT_EQ(v.color, color);
}

TEST_F(GuiControlsTest, ButtonPicturesFollowItsStateAtTheWindowAlpha) {
  GUIButton b(1, window.get(), 100, 50, res->GetSprite("btn1"), res->GetSprite("btn2"), res->GetSprite("btn3"), 0,
              0, false, -1);
  window->alpha = 0.5f;
  const struct {
    bool down, hovered;
    float u, y;
  } cases[] = {{false, false, 0, 264}, {false, true, 100.0f / 512, 264}, {true, false, 200.0f / 512, 265},
               {true, true, 200.0f / 512, 265}};
  for (const auto& c : cases) {
    b.SetDown(c.down);
    b.hovered = c.hovered;
    Draw(b);
    ASSERT_EQ(fake.quads.size(), 1u);
    const vornQuad& q = fake.quads[0];
    EXPECT_FLOAT_EQ(q.v[0].u, c.u) << c.down << c.hovered;
    // The window's left edge is 512 - 200 = 312; adding the offset 100 gives the button's centre,
    // 412, and half its width of 100 taken off gives 362.
    EXPECT_FLOAT_EQ(q.v[0].x, 362);
    EXPECT_FLOAT_EQ(q.v[0].y, c.y) << c.down << c.hovered;
    EXPECT_FLOAT_EQ(q.v[2].x - q.v[0].x, 100);
    // 0.5 * 255 = 127.5 is cut down to 127, 0x7F, not rounded up.
    ExpectCorners(q, 0x7FFFFFFFu);
  }
  // A toggle without hover or pressed pictures shows the normal one for all.
  GUIButton t(2, window.get(), 300, 50, res->GetSprite("btn2"), nullptr, nullptr, 0, 0, true, 0);
  window->scaleX = window->scaleY = 0.5f;
  for (bool down : {false, true}) {
    t.SetDown(down);
    // Hover is the opposite of down, so each pass has exactly one of the two states that lack a
    // picture.
    t.hovered = !down;
    Draw(t);
    ASSERT_EQ(fake.quads.size(), 1u);
    EXPECT_FLOAT_EQ(fake.quads[0].v[0].u, 100.0f / 512);
    // At half scale the window's left edge is 512 - 100 = 412. The toggle's left edge lies 300 -
    // 50 = 250 inside the window, which shrinks to 125.
    EXPECT_FLOAT_EQ(fake.quads[0].v[0].x, 412 + 250 * 0.5f);
    EXPECT_FLOAT_EQ(fake.quads[0].v[2].x - fake.quads[0].v[0].x, 50);
    EXPECT_FLOAT_EQ(fake.quads[0].v[2].y - fake.quads[0].v[0].y, 20);
  }
  // Nothing is drawn while the window is off the screen.
  window->ResetAt(512, -1000);
  Draw(t);
  EXPECT_TRUE(fake.quads.empty());
}

TEST_F(GuiControlsTest, ButtonSoundsPlayOnEnteringAndOnPressing) {
  GUIButton b(1, window.get(), 100, 50, res->GetSprite("btn1"), nullptr, nullptr, 9, 7, false, 0);
  b.SetHovered(true);
  b.SetHovered(false);
  b.SetHovered(true);
  // Entering twice plays the hover sample twice, and leaving in between plays nothing.
  EXPECT_EQ(fake.played, (std::vector<int>{7, 7}));
  EXPECT_TRUE(b.hovered);
  EXPECT_FALSE(b.OnLeftButton(true));
  EXPECT_TRUE(b.OnLeftButton(false));
  EXPECT_EQ(fake.played, (std::vector<int>{7, 7, 9}));
  EXPECT_FALSE(fake.looped);
  // Silent buttons play nothing; a hidden window's button ignores the mouse.
  GUIButton quiet(2, window.get(), 300, 50, res->GetSprite("btn1"), nullptr, nullptr, 0, 0, false, 0);
  quiet.SetHovered(true);
  quiet.OnLeftButton(true);
  EXPECT_EQ(fake.played.size(), 3u);
  window->ResetAt(512, -1000);
  window->Update(kDt);
  // The window is hidden, so even leaving is ignored and `hovered` keeps its old true. Had it been
  // cleared, the next SetHovered(true) would play sample 7 again.
  b.SetHovered(false);
  EXPECT_TRUE(b.hovered);
  b.SetHovered(true);
  EXPECT_FALSE(b.OnLeftButton(true));
  EXPECT_EQ(fake.played.size(), 3u);
}

TEST_F(GuiControlsTest, SliderKnobAndValues) {
  GUISlider s(3, window.get(), 200, 150, 260, 20, res->GetSprite("knob"), 0.0f, 1.0f, 0.25f);
  EXPECT_EQ(res->GetSprite("knob")->hotX, 10.0f);  // the shared sprite itself
  window->alpha = 0.2f;
  Draw(s);
  ASSERT_EQ(fake.quads.size(), 1u);
  // The track starts at 312 + 200 - 130 = 382. A value of 0.25 lies 0.25 * 260 = 65 along it, and
  // the sprite's hot spot takes off 10.
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].x, 382 + 65 - 10);
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].y, 384 - 10);
  ExpectCorners(fake.quads[0], 0x33FFFFFFu);

  const struct {
    float in, out;
  } values[] = {{-1, 0}, {2, 1}, {0.3f, 0.3f}, {1, 1}};
  for (const auto& v : values) {
    s.SetValue(v.in);
    EXPECT_EQ(s.GetValue(), v.out) << v.in;
  }

  // A drag while the window has shrunk to nothing keeps the value.
  s.SetValue(0.4f);
  s.OnLeftButton(true);
  // With a scale of 0 the track has no width to divide the mouse position by, so the drag must
  // leave the value as it is. OnMouseMove still returns true, since the knob is held.
  window->scaleX = window->scaleY = 0.0f;
  Draw(s);
  EXPECT_TRUE(s.OnMouseMove(5, 0));
  EXPECT_EQ(s.GetValue(), 0.4f);
  s.OnLeftButton(false);
  EXPECT_FALSE(s.OnMouseMove(5, 0));

  // An empty range draws its knob at the left end.
  GUISlider flat(4, window.get(), 200, 150, 260, 20, res->GetSprite("knob"), 0.5f, 0.5f, 0.5f);
  window->scaleX = window->scaleY = 1.0f;
  Draw(flat);
  ASSERT_EQ(fake.quads.size(), 1u);
  // With equal ends, the value's share of the range would be 0 / 0, so the left end is taken
  // instead.
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].x, 382 - 10);
  flat.OnLeftButton(true);
  EXPECT_TRUE(flat.OnMouseMove(100, 0));
  EXPECT_EQ(flat.GetValue(), 0.5f);
}

TEST_F(GuiControlsTest, EntryDrawsCentredTextAndCursorInTheWindowColour) {
  GUIEdit entry(6, 100, 200, 200, res->GetFont("edit"), window.get(), res->GetAnimation("cursor"), "ab", 1.0f);
  EXPECT_TRUE(entry.cursor->playing);
  window->color = 0x80FFFFFFu;
  window->alpha = 0.25f;  // not used by text
  entry.SetColor(0xFF112233u);
  Draw(entry);
  ASSERT_EQ(fake.quads.size(), 3u);  // 'a', 'b', the cursor
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].x, 514 - 10);
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].y, 436);
  // Two letters of 10 pixels centred on 514 start at 504. The cursor is counted from the middle of
  // the box, 410 + 102 = 512, which puts it at 522.
  EXPECT_FLOAT_EQ(fake.quads[1].v[0].x, 514);
  EXPECT_FLOAT_EQ(fake.quads[2].v[0].x, 410 + 102 + 10);
  EXPECT_FLOAT_EQ(fake.quads[2].v[0].y, 432 + 8);
  for (const vornQuad& q : fake.quads) ExpectCorners(q, 0x80112233u);
}

TEST_F(GuiControlsTest, LabelAndPictureDrawing) {
  vornBitmapFont* font = res->GetFont("edit");
  GUIText2 label(4, font, window.get(), 200, 250, 1.0f, 1.5f, "abc", VORN_ALIGN_CENTER, false);
  EXPECT_FLOAT_EQ(label.halfWidth, 15);
  EXPECT_FLOAT_EQ(label.height, 20);
  window->color = 0x40FFFFFFu;
  window->alpha = 0.9f;
  label.SetColor(0xFFABCDEFu);
  Draw(label);
  ASSERT_EQ(fake.quads.size(), 3u);
  // The label's centre is 312 + 200 = 512, and half the width of three 10-pixel letters, 15, is
  // taken off.
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].x, 497);
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].y, 474);
  for (const vornQuad& q : fake.quads) ExpectCorners(q, 0x40ABCDEFu);
  // The label puts its own line spacing into the font, which is shared through the resource
  // manager, so other users of that font see the value too.
  EXPECT_EQ(font->lineSpacing, 1.5f);

  GUIImage picture(5, window.get(), 200, 150, res->GetSprite("panel"), 1.0f);
  window->alpha = 0.5f;
  Draw(picture);
  ASSERT_EQ(fake.quads.size(), 1u);
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].x, 312);
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].y, 234);
  EXPECT_FLOAT_EQ(fake.quads[0].v[2].x, 712);
  EXPECT_FLOAT_EQ(fake.quads[0].v[2].y, 534);
  // The window's colour still has alpha 0x40 from the label's part. The picture ignores it and
  // uses the window's `alpha`, 0.5, while text does the opposite.
  ExpectCorners(fake.quads[0], 0x7FFFFFFFu);
}

}  // namespace
