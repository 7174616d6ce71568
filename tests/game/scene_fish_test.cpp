// The aquarium's fish over the real engine and its generator, drawing into
// the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/draw/sprite.h"
#include "engine/model/transform.h"
#include "game/scene/fish.h"
#include "scene_fish_fixture.h"
#include "support/recording_engine.h"

using platform::headless::Call;
using platform::headless::RecordedDraw;

namespace {

// Checks fish behaviour one step at a time: the fixture starts a recording engine, mounts a pack
// with the cube fish, and each test sets up fish, runs a single update or draw and compares the
// result. Random outcomes are checked by replay: the test seeds the generator, lets the fish draw,
// seeds it again with the same number and repeats the draws itself. Movement tests pass the fish a
// Scene list of neighbours and props, while the drawing tests read back the calls, vertices and
// state that the device logged.
constexpr float kDt = 1.0f / 60.0f;

// A scene object standing still with a chosen type, position and box.
class Prop : public AquaObj {
 public:
  // The bounds are not a corner point: the tests fill them as left edge, right edge and box
  // height, so a prop at x 300 gets (250, 350, 100).
  Prop(int32_t type, vornVec3 p, vornVec3 b) : AquaObj(type), m_p(p), m_b(b) {}
  void Render() override {}
  vornVec3& GetPosition(vornVec3& out) override { return out = m_p; }
  vornVec3& GetBounds(vornVec3& out) override { return out = m_b; }

 private:
  vornVec3 m_p, m_b;
};

// The scene list; vornArray leaves its storage to its owner.
struct Scene {
  // The list holds bare pointers to objects the test owns, some of them on the stack, so declare
  // those before the Scene.
  explicit Scene(std::initializer_list<AquaObj*> objects) {
    for (AquaObj* o : objects) list.PushBack(o);
  }
  ~Scene() { list.Free(); }
  AquaList list;
};

// The argument is a copy, so it can serve as source and result at once without changing the
// caller's vector.
vornVec3 Normalized(vornVec3 v) { return v.Normalize(v); }

// Each component may differ by four units in the last place, which leaves room for rounding but
// not for a missing nudge of 0.00001 next to zero.
void ExpectVec(const vornVec3& got, const vornVec3& want) {
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.z, want.z);
}

class SceneFish : public ::testing::Test {
 protected:
  // The pack has to be mounted before a fish is made, because the constructor already picks its
  // start frame from the model's frame count.
  void SetUp() override {
    ASSERT_TRUE(e.Start());
    fish_test::WriteCubeFish(dir, 0xFFFF8040u);
    ASSERT_TRUE(e.vorn->AddPack(dir.str().c_str(), false));
  }
  void TearDown() override { e.vorn->DropPack(dir.str().c_str()); }

  std::unique_ptr<FishBase> Make(bool small, const char* file = "cube.vbm") {
    if (small) return std::make_unique<SmallFishObj>(file);
    return std::make_unique<FishObj>(file);
  }
  // A fish at a place, heading along +x, not moving, with no wander due.
  std::unique_ptr<FishBase> Still(bool small, float x, float y, float z) {
    // Make leaves random values behind; the ones set here replace them. The zero direction keeps
    // the fish in place during an update, and a timer of 10 seconds cannot run out within one step
    // of 1/60. The depthScale still belongs to the random place the constructor chose.
    auto f = Make(small);
    f->x = x, f->y = y, f->z = z;
    f->heading = vornVec3(1, 0, 0);
    f->direction = vornVec3(0, 0, 0);
    f->headingTimer = 10;
    f->speed = 0.3f;
    return f;
  }
  // Draws from the same generator as the fish, and each call moves it on. A replay must therefore
  // make the same calls in the same order, even for a value it then ignores.
  float R(float lo, float hi) { return e.vorn->RandomFloat(lo, hi); }

  // Members are destroyed in reverse order, so the engine goes before the folder its pack came
  // from.
  pack_test::TempDir dir;
  RecordingEngine e;
};

}  // namespace

TEST_F(SceneFish, ConstructorDrawsInTheirOrder) {
  struct Case {
    bool small;
    const char* file;
    float frames, xMin, xMax, speedMax;
  } cases[] = {
      {false, "cube.vbm", fish_test::kCubeFrames, 0, 1024, 0.5f},
      {true, "cube.vbm", fish_test::kCubeFrames, -30, 0, 1.0f},
      {false, "missing.vbm", 30, 0, 1024, 0.5f},  // an empty model keeps 30 frames
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::string(c.small ? " small" : " big"));
    e.vorn->SeedRandom(77);
    auto f = Make(c.small, c.file);
    e.vorn->SeedRandom(77);
    // These lines follow the constructor's order of draws. Swapping two of them, or adding a draw
    // to the constructor, shifts every later value. Equality is exact because both sides come from
    // the same seed.
    EXPECT_EQ(f->animTime, R(0, c.frames));
    EXPECT_EQ(f->x, R(c.xMin, c.xMax));
    EXPECT_EQ(f->y, R(0, 400));
    EXPECT_EQ(f->z, R(4, 600));
    EXPECT_EQ(f->speed, R(0.1f, c.speedMax));
    // Only the small fish draws a size; the big one keeps the factor 1 and takes nothing more from
    // the generator.
    float size = 1.0f;
    if (c.small) {
      size = R(0.8f, 1.2f);
      EXPECT_EQ(static_cast<SmallFishObj&>(*f).sizeFactor, size);
    }
    // Set before any draw, as the scene updates a fish before drawing it.
    float scale = 0;
    ProjectDepth(f->y, f->z, &scale);
    EXPECT_FLOAT_EQ(f->depthScale, scale * size);
    EXPECT_GT(f->depthScale, 0.5f);
    ExpectVec(f->heading, vornVec3());
    ExpectVec(f->direction, vornVec3());
    EXPECT_EQ(f->headingTimer, 0);
    EXPECT_EQ(f->GetType(), AQUA_FISH);
  }
}

TEST_F(SceneFish, WrapAndBoundsOnOneUpdate) {
  struct Row {
    const char* what;
    float x, y, z;
    float wantX, wantZ;
    vornVec3 nudge;  // added to the heading, then normalized
    bool wraps;
  } rows[] = {
      {"off the right", 1056.5f, 100, 100, -32, 100, {}, true},
      {"off the left", -33, 100, 100, 1056, 100, {}, true},
      {"too near", 500, 100, 3, 500, 4, {0, 0, 0.01f}, false},
      {"too low", 500, 20, 100, 500, 100, {0, 0.01f, 0}, false},
      {"too high", 500, 401, 100, 500, 100, {0, -0.01f, 0}, false},
      {"too far", 500, 100, 601, 500, 601, {0, 0, -0.01f}, false},
      {"inside", 500, 100, 100, 500, 100, {}, false},
  };
  // The field is 1024 wide with a margin of 32 on both sides: x 1056.5 is past 1024 + 32 and comes
  // back at -32, while -33 comes back at 1056. Of the other limits only the near one moves the
  // fish, from z 3 to 4; the rest just tilt the heading.
  for (bool small : {false, true}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.what) + (small ? " small" : " big"));
      auto f = Still(small, r.x, r.y, r.z);
      Scene scene{f.get()};
      e.vorn->SeedRandom(5);
      f->Update(kDt, scene.list);
      EXPECT_EQ(f->x, r.wantX);
      EXPECT_EQ(f->y, r.y);
      EXPECT_EQ(f->z, r.wantZ);
      vornVec3 want(1 + r.nudge.x, r.nudge.y, r.nudge.z);
      ExpectVec(f->heading, r.nudge.y != 0 || r.nudge.z != 0 ? Normalized(want) : want);
      // The speed is the first draw after seeding, so a match also shows that a wrapping update
      // draws nothing before it. Fish that do not wrap keep the 0.3 from Still.
      e.vorn->SeedRandom(5);
      EXPECT_EQ(f->speed, r.wraps ? R(0.1f, small ? 1.0f : 0.5f) : 0.3f);
    }
  }
}

TEST_F(SceneFish, ExpiredHeadingTimerDrawsANewHeadingAndClampsTheSpeed) {
  // The seed is the same for the three starts, so the speed change is too. Unless it is zero, it
  // pushes either 0.1 below the lower limit or 1.5 above the upper one, and 0.8 stays free of
  // both.
  for (float start : {0.1f, 0.8f, 1.5f}) {
    SCOPED_TRACE(start);
    auto f = Still(false, 500, 100, 100);
    f->heading = vornVec3(0.5f, 0.5f, 0);
    // Shorter than the step of 1/60, about 0.0167, so the timer expires in this update.
    f->headingTimer = 0.01f;
    f->turnBlend = 0.5f;
    f->speed = start;
    Scene scene{f.get()};
    e.vorn->SeedRandom(9);
    f->Update(kDt, scene.list);
    e.vorn->SeedRandom(9);
    // Initializers in one declaration run from left to right, which fixes the order of the draws.
    // As arguments of a single call their order would be unspecified.
    const float hx = R(-0.4f, 0.4f), hy = R(-0.2f, 0.2f), hz = R(-0.4f, 0.4f);
    (void)hy;  // 0.5 + hy is above the 0.2 cap
    ExpectVec(f->heading, Normalized(vornVec3(0.5f + hx, 0.2f, hz)));
    EXPECT_EQ(f->headingTimer, R(0.5f, 2));
    EXPECT_EQ(f->turnBlend, 0);
    EXPECT_FLOAT_EQ(f->speed, std::clamp(start + R(-0.05f, 0.05f), 0.1f, 1.5f));
    EXPECT_GE(f->speed, 0.1f);
    EXPECT_LE(f->speed, 1.5f);
  }
}

TEST_F(SceneFish, AnimationRunsWithSpeedAndWrapsAtTheLastFrame) {
  struct Row {
    bool small;
    float start, want;
  } rows[] = {{false, 10, 10.4f}, {true, 10, 11.2f}, {false, 18.7f, 0}, {true, 18, 0}};
  // At speed 1 a step adds 0.4 frames to the big fish, the cube's 24 frames a second over 60, and
  // three times that to the small one. From 18.7 the big fish reaches 19.1, past the last frame
  // 19, and restarts at exactly 0 without carrying over the 0.1.
  for (const Row& r : rows) {
    auto f = Still(r.small, 500, 100, 100);
    f->speed = 1;
    f->animTime = r.start;
    Scene scene{f.get()};
    f->Update(kDt, scene.list);
    EXPECT_FLOAT_EQ(f->animTime, r.want) << r.start << (r.small ? " small" : " big");
  }
}

TEST_F(SceneFish, HeroineAndTheWKeyMakeOnlyTheBigFishFlee) {
  struct Row {
    const char* what;
    bool small;
    float x;
    bool heroine;  // else the W key
    bool flees;
  } rows[] = {
      {"heroine, left half", false, 300, true, true},   {"heroine, right half", false, 700, true, true},
      {"W, left half", false, 300, false, true},        {"W, right half", false, 700, false, true},
      {"small fish, heroine", true, 300, true, false},  {"small fish, W", true, 300, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    auto f = Still(r.small, r.x, 50, 100);
    f->heading = vornVec3(0, 0.2f, 1);
    // The box test compares the fish's height with the box height (100).
    Prop heroine(AQUA_HEROINE, vornVec3(r.x, 500, 110), vornVec3(r.x - 50, r.x + 50, 100));
    // The W rows run without the heroine in the list, so the key alone has to cause the flight.
    Scene scene{f.get(), &heroine};
    Scene alone{f.get()};
    // W went down this frame (through the window procedure's own queue).
    if (!r.heroine) e.vorn->QueueEvent(VORN_EV_KEYDOWN, 'W', 0, 0, VORN_Impl::kNoPosition, VORN_Impl::kNoPosition);
    e.vorn->SeedRandom(3);
    f->Update(kDt, r.heroine ? scene.list : alone.list);
    // Drops the queued key press, which would otherwise still count in the next row.
    e.vorn->ClearFrameInput();
    if (!r.flees) {
      ExpectVec(f->heading, vornVec3(0, 0.2f, 1));
      EXPECT_EQ(f->speed, 0.3f);
      continue;
    }
    e.vorn->SeedRandom(3);
    // The middle at 512 decides the side: the fish at 300 gets a negative x and the one at 700 a
    // positive one, so both flee toward the nearer edge. Height stays within 0.3 either way, and
    // the last draw adds 0.15 to 0.5 to the speed.
    const float hx = r.x < 512 ? R(-0.1f, -0.9f) : R(0.1f, 0.9f);
    const float hy = R(-0.9f, 0.9f), hz = R(-0.9f, 0.9f);
    ExpectVec(f->heading, Normalized(vornVec3(hx, std::clamp(0.2f + hy, -0.3f, 0.3f), 1 + hz)));
    EXPECT_EQ(f->heading.x < 0, r.x < 512);
    EXPECT_FLOAT_EQ(f->speed, 0.3f + R(0.15f, 0.5f));
  }
}

// The heroine stands at the fish's x and only 10 away in depth, as in the rows that flee, so
// height alone keeps the fish calm.
TEST_F(SceneFish, HeroineOutsideItsBoxIsIgnored) {
  auto f = Still(false, 300, 150, 100);  // above the box height of 100
  Prop heroine(AQUA_HEROINE, vornVec3(300, 500, 110), vornVec3(250, 350, 100));
  Scene scene{f.get(), &heroine};
  f->Update(kDt, scene.list);
  ExpectVec(f->heading, vornVec3(1, 0, 0));
}

// Nothing is rendered first, so the push has only the state left by the constructor and Still to
// work with. The two fish 10 apart move away from each other along x; the third, 290 from its
// nearest neighbour, keeps its heading.
TEST_F(SceneFish, TwoBigFishPushApartBeforeEitherIsDrawn) {
  auto a = Still(false, 100, 100, 100);
  auto b = Still(false, 110, 100, 100);
  auto far = Still(false, 400, 100, 100);
  Scene scene{a.get(), b.get(), far.get()};
  for (auto* f : {a.get(), b.get(), far.get()}) f->Update(kDt, scene.list);
  // Equal depths count as "not behind": both step toward +z.
  ExpectVec(a->heading, Normalized(vornVec3(1 - 0.05f, 0, 0.05f)));
  ExpectVec(b->heading, Normalized(vornVec3(1 + 0.05f, 0, 0.05f)));
  ExpectVec(far->heading, vornVec3(1, 0, 0));  // never meets itself
}

TEST_F(SceneFish, SchoolKeepsApartCloseByAndDriftsTogetherWithinReach) {
  struct Row {
    const char* what;
    float dx;
    bool bigNeighbour;
    vornVec3 step;  // onto (1, 0, 0) before normalizing; none when zero
  } rows[] = {
      {"too close", 30, false, {-0.03f, 0, 0.03f}},
      {"within reach", 300, false, {0.003f, -0.00001f, -0.003f}},
      {"big fish within reach", 300, true, {0.003f, -0.00001f, -0.003f}},
      {"out of reach", 500, false, {}},
  };
  // Close by, the fish turns away from the neighbour at +x by 0.03. Within reach it turns toward
  // it by a tenth of that, and the depth part changes sign as well.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    auto f = Still(true, 100, 100, 100);
    // Replaces the scale from the constructor's random place, which would make the radii vary from
    // run to run.
    f->depthScale = 1;  // radii 20 and 220
    auto other = Still(r.bigNeighbour, 100 + r.dx, 100, 100);
    Scene scene{f.get(), other.get()};
    f->Update(kDt, scene.list);
    const vornVec3 want(1 + r.step.x, r.step.y, r.step.z);
    ExpectVec(f->heading, r.step.x != 0 ? Normalized(want) : want);
  }
}

TEST_F(SceneFish, SolidObstacleUndoesTheDepthStep) {
  struct Row {
    const char* what;
    int32_t type;
    float px, py, pz;
    bool blocked;
  } rows[] = {
      {"in front", AQUA_DECOR, 300, 400, 110, true},
      {"crab", AQUA_CRAB, 300, 400, 90, true},
      {"too far in depth", AQUA_DECOR, 300, 400, 130, false},
      {"beside the box", AQUA_DECOR, 500, 400, 110, false},
      {"box top below the fish", AQUA_DECOR, 300, 150, 110, false},
      {"not solid", AQUA_SHADOW, 300, 400, 110, false},
  };
  // Each row that lets the fish through changes one thing from the first row: depth, x, height or
  // type. The crab row shows that an obstacle on the other side in depth blocks as well.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    auto f = Still(false, 300, 100, 100);
    // With heading and direction equal there is no turn to blend in, so the whole step goes into
    // depth.
    f->heading = f->direction = vornVec3(0, 0, 1);
    f->speed = 1;
    Prop obstacle(r.type, vornVec3(r.px, r.py, r.pz), vornVec3(r.px - 50, r.px + 50, 100));
    Scene scene{f.get(), &obstacle};
    f->Update(kDt, scene.list);
    // A free step at speed 1 covers 100 / 60, about 1.67 units. A blocked fish is put back at 100
    // and gets a sideways nudge of -0.03, so over several updates it can slip past.
    EXPECT_FLOAT_EQ(f->z, r.blocked ? 100 : 100 + kDt * 100);
    ExpectVec(f->heading, r.blocked ? Normalized(vornVec3(-0.03f, 0, 1)) : vornVec3(0, 0, 1));
  }
}

TEST_F(SceneFish, ShadowFadesWithHeightAndDepth) {
  vornTexture* tex = e.vorn->CreateTexture(128, 64);
  vornSprite sprite(tex, 0, 0, 128, 40);
  // The hot spot is the centre of the 128 by 40 picture, so the centre of the drawn quad is the
  // point where the shadow was placed.
  sprite.hotX = 64, sprite.hotY = 20;
  struct Row {
    bool small;
    float y, z;
    uint32_t alpha;
  } rows[] = {
      {false, 0, 0, 111}, {true, 0, 0, 79},  {false, 0, 700, 0},   {false, 0, 350, 55},
      {false, 215, 0, 55}, {false, 430, 0, 0}, {false, -200, 0, 111},  // below the floor: as on it
  };
  // Opacity falls in a straight line to zero at height 430 or depth 700. Halfway, at 215 or 350,
  // half of 111 is cut down to 55.
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.small ? "small" : "big") << " y " << r.y << " z " << r.z);
    auto f = Still(r.small, 200, r.y, r.z);
    f->shadow = &sprite;
    ASSERT_TRUE(e.vorn->BeginScene(nullptr));
    e.device()->ClearLog();
    f->RenderShadow();
    e.vorn->EndScene();
    // Only the top byte carries the fade and the colour stays white: alpha 111 gives 0x6FFFFFFF. A
    // shadow faded to zero is still drawn, as the count of one below requires.
    for (const vornVertex& v : sprite.quad.v) EXPECT_EQ(v.color, r.alpha << 24 | 0xFFFFFFu);
    ASSERT_EQ(e.device()->draws.size(), 1u);
    std::vector<vornVertex> v(4);
    std::memcpy(v.data(), e.device()->draws[0].vertices.data(), sizeof(vornVertex) * 4);
    float s = 0;
    // Height 0 is projected whatever the fish's own height, because the shadow lies on the floor.
    // Vertices 0 and 2 are opposite corners, so their mean is the centre and their difference the
    // size.
    const float floor = ProjectDepth(0, r.z, &s);
    const float scale = s * (r.small ? 0.3f : 1 / 1.5f);
    EXPECT_NEAR((v[0].x + v[2].x) / 2, 200, 1e-3);
    EXPECT_NEAR((v[0].y + v[2].y) / 2, floor, 1e-3);
    EXPECT_NEAR(v[2].x - v[0].x, 128 * scale, 1e-3);
  }
  e.vorn->FreeTexture(tex);
}

TEST_F(SceneFish, DrawModelSetsTheWorldOnlyAroundTheModel) {
  auto f = Still(false, 300, 100, 200);
  f->direction = vornVec3(0.6f, 0.2f, -0.8f);
  f->swayPhase = 1;
  vornTexture* tex = e.vorn->CreateTexture(4, 4);
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  vornQuad before{};
  before.tex = tex;
  before.blend = ALPHABLEND;
  e.vorn->DrawQuad(&before);  // batched 2-D drawing waits for the first view reset
  e.device()->ClearLog();
  f->Render();
  // The logs are copied before EndScene, so its own calls do not mix with those of Render.
  const std::vector<Call> calls = e.device()->calls;
  const std::vector<RecordedDraw> draws = e.device()->draws;
  const platform::headless::RecordedState after = e.device()->state;
  e.vorn->EndScene();
  e.vorn->FreeTexture(tex);

  std::vector<Call> order;
  for (Call c : calls)
    if (c == Call::SetTransform || c == Call::SetDepthTest || c == Call::DrawStream || c == Call::DrawStreamQuads)
      order.push_back(c);
  // The waiting quad has to go out first, or it would be drawn with the fish's world matrix and
  // depth test. After the model both are put back for the 2-D drawing that follows.
  const std::vector<Call> want = {Call::DrawStreamQuads, Call::SetTransform, Call::SetTransform, Call::SetDepthTest,
                                  Call::DrawStream,      Call::SetTransform, Call::SetTransform, Call::SetDepthTest};
  EXPECT_EQ(order, want);

  float scale = 0;
  const float row = ProjectDepth(100, 200, &scale);
  EXPECT_FLOAT_EQ(f->depthScale, scale);
  vornTransform world;
  // The expected matrix is built from the direction: a turn from x and z, a sway of 0.1 * sin(1),
  // about 0.084, and a tilt from the y part plus half a turn.
  world.SetRotation(-std::atan2(-0.8f, 0.6f), 0.1f * std::sin(1.0f), std::atan(-0.2f) + 3.1415927f);
  world.SetScale(2 * scale, 2 * scale, 2 * scale);
  // The row comes from the projection, and the depth of 200 is drawn at 264, an offset of 64.
  world.SetTranslation(300, row, 264);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].state.world.m[3][0], 0);
  EXPECT_TRUE(draws[1].state.depthTest);
  EXPECT_EQ(draws[1].primitives, 12);
  // The matrices are compared byte by byte, so the values above must be computed in the same float
  // steps as in Render; an equal formula that rounds differently fails.
  EXPECT_EQ(std::memcmp(draws[1].state.world.m, world.GetMatrix().m, sizeof world.GetMatrix().m), 0);
  EXPECT_FALSE(after.depthTest);
  EXPECT_EQ(std::memcmp(after.world.m, platform::Identity().m, sizeof after.world.m), 0);
}

TEST_F(SceneFish, DemoModelsLoadWithTheirSkinsAndFitOneBatch) {
  const pack_test::fs::path run = pack_test::fs::path(NEREON_BINARY_DIR) / "run";
  if (!pack_test::fs::exists(run / "data" / "fish2.vbm")) GTEST_SKIP() << "build the demo data first";
  for (const char* folder : {"data", "image"}) ASSERT_TRUE(e.vorn->AddPack((run / folder).c_str(), false));
  // A school loads its model once per fish: the school fish stays small.
  const struct {
    const char* file;
    int maxFaces;
  } models[] = {{"fish1.vbm", 3333}, {"fish2.vbm", 250}};
  for (const auto& m : models) {
    SCOPED_TRACE(m.file);
    FishObj fish(m.file);
    ASSERT_GT(fish.model->GetFaceCount(), 0);
    EXPECT_LE(fish.model->GetFaceCount(), m.maxFaces);
    // At three vertices a face, 3333 faces make 9999 vertices. The limit holds for each group,
    // apart from the limit on the whole model above.
    for (int g = 0; g < fish.model->GetGroupCount(); ++g) EXPECT_LE(fish.model->GetGroup(g)->faces.size(), 3333u);
    ASSERT_EQ(fish.model->GetMaterialCount(), 1);
    EXPECT_NE(fish.model->GetMaterial(0)->texture, nullptr);
  }
  // TearDown drops only the cube's pack, so these two are dropped here, after the fish that used
  // them are gone.
  for (const char* folder : {"data", "image"}) e.vorn->DropPack((run / folder).c_str());
}
