#include <gtest/gtest.h>

#include <memory>

#include "draw_anim_mode_cases.h"
#include "engine/draw/animation.h"
#include "support/fake_engine.h"

namespace {

class AnimationTest : public ::testing::Test {
 protected:
  // An animation on the fake engine over a texture whose image is imageW wide.
  std::unique_ptr<vornAnimation> Make(int frames, float fps, float x, float y, float w, float h, int texW,
                                      int texH, int imageW) {
    return std::make_unique<vornAnimation>(fake.AddTexture(texW, texH, imageW, texH), frames, fps, x, y, w, h);
  }
  FakeEngine fake;
  FakeEngineScope scope{&fake};
};

TEST_F(AnimationTest, FramesContinueOnLaterRowsFromTheLeftEdge) {
  // The texture is 512 wide but its image only 256: rows end at the image.
  auto a = Make(8, 10, 128, 0, 64, 64, 512, 256, 256);
  struct Case {
    int frame;
    float x, y;
  } cases[] = {{0, 128, 0}, {1, 192, 0}, {2, 0, 64}, {5, 192, 64}, {6, 0, 128}, {-1, 64, 128}, {9, 192, 0}};
  for (const Case& c : cases) {
    a->SetFrame(c.frame);
    EXPECT_FLOAT_EQ(a->quad.v[0].u, c.x / 512) << c.frame;
    EXPECT_FLOAT_EQ(a->quad.v[0].v, c.y / 256) << c.frame;
    EXPECT_FLOAT_EQ(a->quad.v[2].u, (c.x + 64) / 512) << c.frame;
  }
  a->SetFrame(-1);
  EXPECT_EQ(a->currentFrame, 7);
  EXPECT_EQ(a->texX, 128);  // the first frame's rect stays
}

TEST_F(AnimationTest, TheModeTable) {
  auto a = Make(3, 10, 0, 0, 16, 16, 64, 16, 64);
  CheckAnimModes(*a, 0.1f);
}

TEST_F(AnimationTest, OneFramePerUpdateAtMost) {
  auto a = Make(1000, 100, 0, 0, 1, 1, 1000, 1, 1000);
  a->Play();
  for (int i = 0; i < 60; ++i) a->Update(1.0f / 60.0f);
  EXPECT_EQ(a->currentFrame, 60);
  a->Update(5.0f);
  EXPECT_EQ(a->currentFrame, 61);
}

TEST_F(AnimationTest, RatesThatNeverAdvance) {
  for (float fps : {0.0f, -5.0f}) {
    auto a = Make(4, fps, 0, 0, 8, 8, 32, 8, 32);
    a->Play();
    for (int i = 0; i < 10; ++i) a->Update(1000.0f);
    EXPECT_EQ(a->currentFrame, 0) << fps;
    EXPECT_TRUE(a->playing);
  }
}

TEST_F(AnimationTest, MissingImageOrTooFewFramesStaySafe) {
  // No texture at all: image width 0, the frames stay on the first row.
  auto a = std::make_unique<vornAnimation>(nullptr, 0, 10, 0, 0, 32, 32);
  EXPECT_EQ(a->frames, 1);
  a->SetMode(VORN_ANIM_LOOP);
  a->Play();
  a->Update(1);
  EXPECT_EQ(a->currentFrame, 0);
  // An image narrower than one frame.
  auto b = Make(5, 10, 0, 0, 64, 16, 32, 16, 32);
  b->SetFrame(3);
  EXPECT_FLOAT_EQ(b->quad.v[0].v, 0);
  EXPECT_FLOAT_EQ(b->quad.v[0].u, 192.0f / 32);
}

TEST_F(AnimationTest, ACopyPlaysOnItsOwnAndKeepsTheFlip) {
  auto master = Make(4, 10, 0, 0, 16, 16, 64, 16, 64);
  master->SetFlip(true, false, false);
  vornAnimation copy(*master);
  copy.Play();
  copy.Update(0.1f);
  EXPECT_EQ(copy.currentFrame, 1);
  EXPECT_EQ(master->currentFrame, 0);
  EXPECT_FALSE(master->playing);
  // Mirrored: the left corner shows the frame's right edge.
  EXPECT_FLOAT_EQ(copy.quad.v[0].u, 32.0f / 64);
  EXPECT_FLOAT_EQ(copy.quad.v[1].u, 16.0f / 64);
}

TEST(AnimRules, ModeZeroStopsOneFrameTimeAfterTheLast) {
  bool playing = true;
  float timer = 0;
  int step = 1;
  EXPECT_EQ(vornAnimAdvance(0.05f, 0, 3, 2, 0.1f, &playing, &timer, &step), -1);
  EXPECT_TRUE(playing);
  EXPECT_EQ(vornAnimAdvance(0.05f, 0, 3, 2, 0.1f, &playing, &timer, &step), -1);
  EXPECT_FALSE(playing);
}

}  // namespace
