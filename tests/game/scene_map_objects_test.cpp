// The level map's pearls and octopus on virtual time: the pop-up states and
// the ring's flash, the half-open hover box, the click and the caption report,
// the per-frame bounce, and what each state draws.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/draw/animation.h"
#include "engine/res/res_mgr.h"
#include "game/scene/map_objects.h"
#include "platform/window.h"
#include "support/png_maker.h"
#include "support/scene_actor_rig.h"

namespace {

// Drives the map's pearls and octopus by explicit time steps and checks state, input handling and
// drawn quads. Reports stands in for the map and keeps each caption and level choice a pearl sends
// it. The fixture adds blank textures, a two-frame octopus and two level names to the rig's
// resource manager. Mouse tests move the pointer, and click where needed, before Update; NextFrame
// then closes that input frame.
struct Reports : PearlListener {
  void SetHoverLabel(const char* text, int x, int y) override { labels.push_back({text, x, y}); }
  void SelectLevel(int levelIndex) override { selected.push_back(levelIndex); }
  struct Label {
    // A copy, so the caption can still be compared after the sender's text buffer is gone.
    std::string text;
    int x, y;
  };
  std::vector<Label> labels;
  std::vector<int> selected;
};

class MapObjects : public SceneActorRig {
 protected:
  void SetUp() override {
    SceneActorRig::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so this stops before
    // folder and res are used.
    if (HasFatalFailure()) return;
    for (const char* png : {"pearls.png", "rings.png", "osmi0.png"}) {
      std::ofstream out(folder + "/" + png, std::ios::binary);
      const auto bytes = testpng::Make(256, 192, std::vector<uint32_t>(256u * 192u, 0xFFFFFFFFu));
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Two frames of 80 by 100, the second starting 80 pixels to the right, so a change in u shows
    // which one is drawn.
    std::ofstream(folder + "/osmi.vaf") << "ANIMATION {\n TEXTURE = \"osmi\"\n HOTSPOT = 40, 50\n FRAMES = 2 FPS = 10 "
                                           "MODE = LOOP\n RECT = 0, 0, 0, 0, 0, 80, 100\n RECT = 0, 0, 0, 80, 0, 80, 100\n}\n";
    const std::string script =
        "TEXTURE pearls { FILENAME = \"pearls.png\" }\n"
        "TEXTURE pearls_sel { FILENAME = \"rings.png\" }\n"
        "VAF osmi { FILENAME = \"osmi.vaf\" }\n"
        "TEXT LevelName_01 \"Coral Gate\"\nTEXT LevelName_80 \"Deep End\"\n";
    res->LoadScriptText("map_objects_test.vrc", script.c_str(), static_cast<int>(script.size()));
  }
  // Press and release both arrive before the next Update, so a pearl has to notice a click that
  // began and ended between two updates.
  void Click() {
    platform::Message m;
    m.kind = platform::MessageKind::ButtonDown;
    m.key = 1;
    e.vorn->EngineWindowProc(m);
    m.kind = platform::MessageKind::ButtonUp;
    e.vorn->EngineWindowProc(m);
  }
  // Counts by texture, because the pearl's own quad comes from another sheet and must not be
  // counted as a ring.
  int RingQuads(PearlObj& p) {
    int n = 0;
    for (const RecordedQuad& q : Capture([&] { p.Render(); })) n += q.texture == TextureOf(p.ring);
    return n;
  }
  Reports reports;
  AquaList scene;
};

TEST_F(MapObjects, PopsUpSettlesFlashesTheRingAndRests) {
  PearlObj p(300, 0, 200, 4, 0.7f, 2, &reports);
  EXPECT_EQ(p.pearl->currentFrame, 2);  // the level's cup
  std::vector<int> states{p.state};
  // Above any 8-bit alpha, so the first comparison in the flash passes.
  float lastAlpha = 256;
  for (int frame = 0; frame < 200; ++frame) {
    p.Update(0.01f, scene);
    if (p.state != states.back()) states.push_back(p.state);
    if (p.state == PearlObj::kFlashing && p.fade > 0) {
      const float alpha = static_cast<float>(p.ringColor >> 24);
      EXPECT_EQ(p.ringColor & 0xFFFFFFu, 0xFFFFFFu);
      // The alpha is cut to a whole number: a fade of 0.25 gives 255 - 63.75 = 191.25, stored as
      // 191. Fade grows from 0, so the ring gets fainter with each update.
      EXPECT_FLOAT_EQ(alpha, std::trunc(255 - 255 * p.fade));
      EXPECT_LT(alpha, lastAlpha);
      lastAlpha = alpha;
    }
  }
  EXPECT_EQ(states, (std::vector<int>{PearlObj::kPopping, PearlObj::kSettling, PearlObj::kFlashing, PearlObj::kResting}));
  // A narrow band and not one value: the pearl rests just below 0.8.
  EXPECT_GE(p.pop, 0.78f);
  EXPECT_LT(p.pop, 0.8f);
  // Vanishing shrinks it to nothing and ends at rest, invisible.
  p.SetState(PearlObj::kVanishing);
  // Starting to vanish makes the ring opaque white again, whatever the flash left behind.
  EXPECT_EQ(p.ringColor, 0xFFFFFFFFu);
  for (int frame = 0; frame < 100; ++frame) p.Update(0.01f, scene);
  EXPECT_EQ(p.state, PearlObj::kResting);
  EXPECT_EQ(p.pop, 0.0f);
}

TEST_F(MapObjects, BounceIsPerFrameAfterThePopUp) {
  PearlObj p(300, 0, 200, 0, 1.0f, 0, &reports);
  p.Update(0.016f, scene);
  // The first rise is 1.44 and the second 1.28, so the speed drops by 0.16 per update. At that
  // rate the bounce is back to 0 by the 19th update, and the 60 below are plenty.
  EXPECT_NEAR(p.bounce, 1.44f, 1e-5);
  p.Update(0.016f, scene);
  EXPECT_NEAR(p.bounce, 1.44f + 1.28f, 1e-5);
  for (int i = 0; i < 60; ++i) p.Update(0.016f, scene);
  EXPECT_EQ(p.bounce, 0.0f);  // fallen back, never below the ground
}

TEST_F(MapObjects, HoverBoxIsHalfOpenAndAClickSelectsInAnyState) {
  PearlObj p(300, 0, 200, 6, 1.0f, 0, &reports);
  p.scale = 2.0f;  // a box of 30 each way
  // The mouse works in whole pixels, so the row is cut to one. The x of 300 is whole already: 29
  // to the right hits, while exactly 30 to either side misses.
  const int row = static_cast<int>(p.y);
  struct Case {
    int dx, dy;
    bool hovered;
  } cases[] = {{0, 0, true}, {29, 0, true}, {30, 0, false}, {-30, 0, false}, {0, 29, true}, {0, -30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    MoveMouse(300 + c.dx, row + c.dy);
    Click();
    // Emptied after the click and before Update, so whatever is found below was chosen by Update
    // itself.
    reports.selected.clear();
    // A tiny step: six cases add up to 6 ms, which leaves the pearl still popping up at the end.
    p.Update(0.001f, scene);
    NextFrame();
    EXPECT_EQ(p.hovered, c.hovered);
    EXPECT_EQ(reports.selected, c.hovered ? std::vector<int>{6} : std::vector<int>{});
  }
  EXPECT_EQ(p.state, PearlObj::kPopping);  // still popping up, and the click counted
}

TEST_F(MapObjects, HoveredPearlReportsItsCaptionAndDrawsTheRing) {
  struct Case {
    int index;
    const char* caption;
  } cases[] = {{0, "Coral Gate"}, {79, "Deep End"}, {40, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    reports.labels.clear();
    PearlObj p(300.7f, 0, 200, c.index, 1.0f, 0, &reports);
    MoveMouse(300, static_cast<int>(p.y));
    p.Update(0.01f, scene);
    ASSERT_TRUE(p.hovered);
    // Hovered while popping: the white ring, then the flash's own.
    EXPECT_EQ(RingQuads(p), 2);
    ASSERT_EQ(reports.labels.size(), 1u);
    EXPECT_EQ(reports.labels[0].text, c.caption);
    // The label sits 20 right of the pearl and 20 above it, cut to whole pixels: 300.7 + 20 =
    // 320.7 becomes 320.
    EXPECT_EQ(reports.labels[0].x, 320);
    EXPECT_EQ(reports.labels[0].y, static_cast<int>(std::trunc(p.y - 20)));
    p.SetState(PearlObj::kResting);
    EXPECT_EQ(RingQuads(p), 1);
    MoveMouse(0, 0);
    p.Update(0.01f, scene);
    reports.labels.clear();
    EXPECT_EQ(RingQuads(p), 0);
    EXPECT_TRUE(reports.labels.empty());
  }
}

TEST_F(MapObjects, OctopusPlaysInPlaceUnscaled) {
  OsminogObj o(112, 0, 900);
  const float row = ProjectDepth(0, 900);
  auto quads = Capture([&] { o.Render(); });
  ASSERT_EQ(quads.size(), 1u);
  // The hot spot (40, 50) lies on the octopus's position, so the corner is at x 72. The width
  // stays 80 even at depth 900, which shows that no depth scale is applied.
  EXPECT_NEAR(quads[0].v[0].x, 112 - 40, 1e-3);
  EXPECT_NEAR(quads[0].v[0].y, row - 50, 1e-3);
  EXPECT_NEAR(quads[0].v[2].x - quads[0].v[0].x, 80, 1e-3);
  const float u0 = quads[0].v[0].u;
  // At 10 frames a second 0.11 s is just past one frame; two frames' time would loop back to the
  // first picture.
  o.Update(0.11f, scene);
  quads = Capture([&] { o.Render(); });
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NE(quads[0].v[0].u, u0);  // the next frame
  vornVec3 at;
  EXPECT_EQ(o.GetPosition(at).y, row);
}

}  // namespace
