/*
 * Builds effect definitions in memory, writes them in the file format, loads them through a fake
 * engine and steps the resulting effects with fixed time steps. Results are read from the effect's
 * public state, from the quads the fake collects and from its log of random draws. Several tests
 * script those draws, so they depend on the exact order in which a birth asks for random numbers.
 * The later tests follow the emitter along its paths, and the last one repeats the mask case with
 * a real engine over a recording device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/animation.h"
#include "engine/particles/effect_definition.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/spline_path.h"
#include "pack_fixture.h"
#include "particles_fixture.h"
#include "platform/headless/recording_device.h"
#include "support/fake_engine.h"
#include "support/png_maker.h"
#include "support/recording_engine.h"

namespace {

// The stand-in engine, with pixels behind the textures it loads.
class PixelEngine : public FakeEngine {
 public:
  std::map<std::string, std::vector<uint32_t>> images;  // by file name
  // Each lock hands out a copy kept here, so the pointer stays valid after the call and writes
  // through it don't change the source image.
  std::map<vornTexture*, std::vector<uint32_t>> locked;
  int unlocks = 0;

  // The pixels are stored row by row, w to a row; the size goes to the base class, the pixels stay
  // here for LockTexture.
  void AddImage(const std::string& name, int w, int h, std::vector<uint32_t> pixels) {
    AddTextureFile(name, w, h);
    images[name] = std::move(pixels);
  }
  // Returns null for an unknown texture and for one without registered pixels, so a test can also
  // have textures that cannot be read.
  uint32_t* LockTexture(vornTexture* tex, bool, int, int, int, int) override {
    auto info = textures.find(tex);
    if (info == textures.end()) return nullptr;
    auto img = images.find(info->second.name);
    if (img == images.end()) return nullptr;
    locked[tex] = img->second;
    return locked[tex].data();
  }
  void UnlockTexture(vornTexture*) override { ++unlocks; }
};

using effect_test::Basic;
using effect_test::Keys;
using effect_test::SetKeys;

// Owns the fake engine and the scope that installs it. The scope is declared after the fake and is
// therefore destroyed first; effects are locals of the test bodies, so they are gone before
// either.
class EffectTest : public ::testing::Test {
 protected:
  PixelEngine fake;
  FakeEngineScope scope{&fake};
  vornTexture* tex = fake.AddTexture(64, 16);
  vornAnimation anim{tex, 4, 0.0f, 0, 0, 16, 16};

  // Sends the definition through the writer and the loader, so each test also covers the file
  // format. The definition is written out at the call: changing d afterwards affects the next
  // effect made, not this one.
  std::unique_ptr<vornParticleEffect> Make(const vornEffectDefinition& d, uint16_t version = 11) {
    std::vector<uint8_t> bytes;
    WriteEffectDefinition(d, version, &bytes);
    fake.AddFile("data\\fx.psfv", bytes);
    return std::make_unique<vornParticleEffect>("data\\fx.psfv", &anim);
  }
  // Clears the collected quads first, so the result is what one Render call drew.
  size_t Draws(vornParticleEffect& e) {
    fake.quads.clear();
    e.Render();
    return fake.quads.size();
  }
};

TEST_F(EffectTest, EffectLevelCurvesOverTheLifetime) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "loop" : "once");
    vornEffectDefinition d = Basic();
    d.lifetime = 2.0f;
    d.loop = loop;
    // The key times are fractions of the lifetime: with a lifetime of 2, the key at 0.5 is reached
    // at age 1.
    SetKeys(d, CURVE_SPREAD, {{0, 0}, {10, 0.5f}, {30, 1}});
    SetKeys(d, CURVE_SPEED_MIN, {{7, 0}});                   // one key: constant
    SetKeys(d, CURVE_EMISSION, {{5, 0}, {50, 1}}, true);  // flagged: stays on key 0
    auto e = Make(d);
    e->Start();
    std::vector<float> values;
    for (int u = 0; u < 8; ++u) {
      e->Update(0.25f);
      values.push_back(e->Curve(CURVE_SPREAD).value);
      EXPECT_EQ(e->Curve(CURVE_SPEED_MIN).value, 7.0f);
      EXPECT_EQ(e->Curve(CURVE_EMISSION).value, 5.0f);
      // An effect that does not loop ends with the eighth update, when 8 x 0.25 reaches its
      // lifetime of 2; the age then reads -2.
      if (!loop && u == 7) {
        EXPECT_EQ(e->age, -2.0f);
      }
    }
    // 20 per unit of time over L = 2: 2.5 per update; key 1 (10) passed at age 1,
    // then 40 per unit from there in the same update.
    const std::vector<float> expected = {2.5f, 5.0f, 7.5f, 15.0f, 20.0f, 25.0f, 30.0f, loop ? 0.0f : 30.0f};
    // The fourth update takes key 1's value of 10 and still adds a full step of 5, giving 15. The
    // curve therefore reaches 30 at age 1.75, one update before the end. Quarter steps are exact
    // in binary, so the values can be compared for equality.
    EXPECT_EQ(values, expected);
    if (loop) {
      EXPECT_EQ(e->age, 0.0f);
      EXPECT_EQ(e->Curve(CURVE_SPREAD).cursor, 0);
    }
  }
}

TEST_F(EffectTest, EndlessEffectsSeeAgeAndLifetimeMinusOne) {
  vornEffectDefinition d = Basic();
  // The slope to key 1 is (8 - 4) / 0.5 = 8. Scaled by a lifetime of -1 it turns negative, so the
  // first update of 0.1 lowers the value from 4 to 3.2.
  SetKeys(d, CURVE_SPREAD, {{4, 0}, {8, 0.5f}, {0, 1}});
  SetKeys(d, CURVE_EMISSION, {{0, 0}, {6, 2}});
  auto e = Make(d);
  e->Start();
  EXPECT_EQ(e->age, -1.0f);
  e->Update(0.1f);
  // key 1 at time 0.5: -1 >= -0.5 is false, so the value moves by -dt x slope.
  EXPECT_FLOAT_EQ(e->Curve(CURVE_SPREAD).value, 4.0f - 0.1f * 8.0f);
  // time 2 x lifetime -1 = -2: passed at once, and it is the last key.
  EXPECT_EQ(e->Curve(CURVE_EMISSION).value, 6.0f);
  // The age must stay at exactly -1 however long the effect runs, since the curves above depend on
  // it.
  for (int u = 0; u < 50; ++u) e->Update(0.1f);
  EXPECT_EQ(e->age, -1.0f);
}

TEST_F(EffectTest, EmissionPerUpdateCarriesTheRemainderAndRespectsTheMaximum) {
  vornEffectDefinition d = Basic();
  SetKeys(d, CURVE_EMISSION, {{30, 0}});
  // Lives of 100 keep particles from dying during the test, so the change in count equals the
  // births.
  SetKeys(d, CURVE_LIFE_MIN, {{100, 0}});
  SetKeys(d, CURVE_LIFE_MAX, {{100, 0}});
  auto e = Make(d);
  e->Start();
  e->Update(0.1f);
  EXPECT_EQ(e->count, 3);

  SetKeys(d, CURVE_EMISSION, {{25, 0}});
  d.maxParticles = 12;
  auto f = Make(d);
  EXPECT_EQ(f->Capacity(), 12);
  f->Start();
  std::vector<int> per;
  for (int u = 0; u < 6; ++u) {
    const int before = f->count;
    f->Update(0.1f);
    per.push_back(f->count - before);
  }
  // 25 per second is 2.5 births per update: 2 are born and 0.5 is carried, which makes 3 the next
  // time. Five updates give 12, the maximum, so the sixth gives none.
  EXPECT_EQ(per, (std::vector<int>{2, 3, 2, 3, 2, 0}));
  EXPECT_EQ(f->count, 12);

  // A maximum of 0, or no file at all: nothing is born and the effect stops.
  d.maxParticles = 0;
  auto none = Make(d);
  none->Start();
  none->Update(0.1f);
  EXPECT_EQ(none->count, 0);
  vornParticleEffect missing("data\\missing.psfv", &anim);
  missing.Start();
  missing.Update(0.1f);
  EXPECT_EQ(missing.count, 0);
  EXPECT_EQ(missing.age, -2.0f);
  EXPECT_EQ(fake.packBuffersOut, 0);
}

TEST_F(EffectTest, BirthDrawsInOrderForEachSpawnShape) {
  struct Case {
    int shape;
    uint8_t steps;
    std::vector<bool> kinds;  // true: RandomFloat
  };
  // Ten draws are common to each birth; a ring adds three and a rectangle two, and the unknown
  // shape 9 adds none. Angle steps replace one float draw with an integer draw, the fourth for a
  // ring and the sixth for a rectangle, without changing the total.
  const Case cases[] = {
      {SPAWN_RING, 0, std::vector<bool>(13, true)},
      {SPAWN_RING, 4, {true, true, true, false, true, true, true, true, true, true, true, true, true}},
      {SPAWN_RECT, 0, std::vector<bool>(12, true)},
      {SPAWN_RECT, 3, {true, true, true, true, true, false, true, true, true, true, true, true}},
      {9, 0, std::vector<bool>(10, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape * 10 + c.steps);
    vornEffectDefinition d = Basic();
    d.spawnShape = static_cast<uint8_t>(c.shape);
    d.angleSteps = c.steps;
    // 10 per second over 0.1 gives exactly one birth, so the log holds the draws of a single
    // particle.
    SetKeys(d, CURVE_EMISSION, {{10, 0}});
    SetKeys(d, CURVE_LIFE_MIN, {{0.5f, 0}});
    SetKeys(d, CURVE_LIFE_MAX, {{1.5f, 0}});
    SetKeys(d, CURVE_SPEED_MIN, {{3, 0}});
    SetKeys(d, CURVE_SPEED_MAX, {{4, 0}});
    SetKeys(d, CURVE_SIZE, {{1, 0}, {3, 1}});
    SetKeys(d, CURVE_SIZE_VARIATION, {{0.5f, 0}});
    auto e = Make(d);
    e->Start();
    fake.randoms.clear();
    e->Update(0.1f);
    ASSERT_EQ(e->count, 1);
    ASSERT_EQ(fake.randoms.size(), c.kinds.size());
    for (size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(fake.randoms[i].isFloat, c.kinds[i]) << i;
    EXPECT_FLOAT_EQ(fake.randoms[0].min, 0.5f);  // life first
    EXPECT_FLOAT_EQ(fake.randoms[0].max, 1.5f);
    // The last six draws are the same for each shape, so speed is found by counting back from the
    // end: index 4 of 10, 6 of 12 or 7 of 13.
    const size_t speed = c.kinds.size() - 6;
    EXPECT_FLOAT_EQ(fake.randoms[speed].min, 3.0f);
    EXPECT_FLOAT_EQ(fake.randoms[speed].max, 4.0f);
    // Size: from the effect-level value toward the next key by the variation.
    const float v = e->Curve(CURVE_SIZE).value;
    EXPECT_FLOAT_EQ(fake.randoms[speed + 4].min, v);
    EXPECT_FLOAT_EQ(fake.randoms[speed + 4].max, v + (3 - v) * 0.5f);
  }
}

TEST_F(EffectTest, SpawnShapesPlaceBirthsAroundTheEmitter) {
  // Ring with four angle steps over a full circle: births only at the four points.
  vornEffectDefinition d = Basic();
  d.spawnShape = SPAWN_RING;
  d.angleSteps = 4;
  SetKeys(d, CURVE_EMISSION, {{40, 0}});
  SetKeys(d, CURVE_RING_ARC, {{kTwoPi, 0}});
  SetKeys(d, CURVE_AREA_WIDTH, {{10, 0}});
  SetKeys(d, CURVE_AREA_HEIGHT, {{10, 0}});
  auto ring = Make(d);
  // The scripted integers pick the angle steps in order, a quarter turn apart: right of the
  // emitter, then larger y, left and smaller y, each 10 away.
  fake.randomInts = {0, 1, 2, 3};
  ring->StartAt(100, 100);
  ring->Update(0.1f);
  ASSERT_EQ(ring->count, 4);
  const float ex[] = {110, 100, 90, 100}, ey[] = {100, 110, 100, 90};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(ring->particles[i].position.x, ex[i], 1e-3) << i;
    EXPECT_NEAR(ring->particles[i].position.y, ey[i], 1e-3) << i;
  }

  // Rectangle of 40 x 20 around the emitter (the fake gives midpoints unless told).
  d = Basic();
  d.spawnShape = SPAWN_RECT;
  SetKeys(d, CURVE_EMISSION, {{10, 0}});
  SetKeys(d, CURVE_AREA_WIDTH, {{40, 0}});
  SetKeys(d, CURVE_AREA_HEIGHT, {{20, 0}});
  auto rect = Make(d);
  rect->StartAt(0, 0);
  // In order: the life, two draws left at 0, then the x and y offsets inside the rectangle. The
  // ranges checked below are half the width and height to either side, -20 to 20 and -10 to 10.
  fake.randomFloats = {1, 0, 0, 19.99f, -9.99f};
  fake.randoms.clear();
  rect->Update(0.1f);
  ASSERT_EQ(rect->count, 1);
  EXPECT_FLOAT_EQ(rect->particles[0].position.x, 19.99f);
  EXPECT_FLOAT_EQ(rect->particles[0].position.y, -9.99f);
  EXPECT_FLOAT_EQ(fake.randoms[3].min, -20.0f);
  EXPECT_FLOAT_EQ(fake.randoms[4].max, 10.0f);

  // Image: one opaque pixel at (3, 1) of 4 x 4; scale 2, no rotation.
  std::vector<uint32_t> px(16, 0x00FFFFFF);
  // The pixel at x 3, y 1 is at index 1 * 4 + 3 = 7. Its alpha is 0x80, so a half-transparent
  // pixel already counts as a place for births.
  px[1 * 4 + 3] = 0x80FFFFFF;
  fake.AddImage("birth.png", 4, 4, px);
  d = Basic();
  d.spawnShape = SPAWN_IMAGE;
  std::strcpy(d.birthImage, "birth.png");
  SetKeys(d, CURVE_EMISSION, {{10, 0}});
  SetKeys(d, CURVE_AREA_WIDTH, {{2, 0}});
  auto img = Make(d);
  // The image is locked and released once while the effect is being constructed, before any birth.
  EXPECT_EQ(fake.unlocks, 1);
  img->StartAt(50, 50);
  // The integers are taken in pairs, x before y: (0, 0) and (2, 3) are transparent, (3, 1) is the
  // pixel. Three tries make the six integer draws counted below.
  fake.randomInts = {0, 0, 2, 3, 3, 1};  // two misses, then the pixel
  fake.randoms.clear();
  img->Update(0.1f);
  ASSERT_EQ(img->count, 1);
  // The offset is measured from the middle of the image, (2, 2), and scaled by 2, so the birth
  // lands at (52, 48).
  EXPECT_FLOAT_EQ(img->particles[0].position.x, 50 + (3 - 2) * 2.0f);
  EXPECT_FLOAT_EQ(img->particles[0].position.y, 50 + (1 - 2) * 2.0f);
  int ints = 0;
  for (const auto& r : fake.randoms) ints += !r.isFloat;
  EXPECT_EQ(ints, 6);

  // A fully transparent image never hangs: births stay on the emitter.
  fake.AddImage("clear.png", 4, 4, std::vector<uint32_t>(16, 0x00FFFFFF));
  std::strcpy(d.birthImage, "clear.png");
  auto clear = Make(d);
  clear->StartAt(5, 6);
  clear->Update(0.1f);
  ASSERT_EQ(clear->count, 1);
  EXPECT_FLOAT_EQ(clear->particles[0].position.x, 5);
  // Destroying an effect frees the birth image it loaded, one texture for each of the two.
  clear.reset();
  img.reset();
  EXPECT_EQ(fake.freedTextures.size(), 2u);
}

TEST_F(EffectTest, DeathKeepParticlesAndRestart) {
  vornEffectDefinition d = Basic();
  SetKeys(d, CURVE_EMISSION, {{40, 0}});
  SetKeys(d, CURVE_LIFE_MIN, {{0, 0}});
  SetKeys(d, CURVE_LIFE_MAX, {{10, 0}});
  SetKeys(d, CURVE_SPEED_MIN, {{0, 0}});
  SetKeys(d, CURVE_SPEED_MAX, {{10, 0}});
  auto e = Make(d);
  e->Start();
  // Four births with lives 5, 0.05, 0.05, 7 (the life is each birth's first draw, speed the fifth).
  for (float life : {5.0f, 0.05f, 0.05f, 7.0f}) {
    // Each birth takes ten floats from the script. The life is repeated as the speed so that the
    // survivors can be told apart by baseSpeed after they have changed places.
    fake.randomFloats.insert(fake.randomFloats.end(), {life, 0, 0, 0, life, 0, 0, 0, 1, 0});
  }
  e->Update(0.1f);
  ASSERT_EQ(e->count, 4);
  // Stop with false ends the births but lets the living particles run out their lives.
  e->Stop(false);
  e->Update(0.1f);
  // With lives 5, 0.05, 0.05 and 7, the particle in slot 1 dies and the last one takes its place.
  // That slot must be handled again in the same update, or the moved particle would miss its
  // ageing; the other short life then dies too, leaving 5 and 7.
  ASSERT_EQ(e->count, 2);
  EXPECT_EQ(e->particles[0].baseSpeed, 5.0f);
  EXPECT_EQ(e->particles[1].baseSpeed, 7.0f);   // the last moved forward
  EXPECT_FLOAT_EQ(e->particles[1].age, 0.1f);   // and aged in the same update
  // Ten seconds outlast the longest life of 7.
  for (int u = 0; u < 100; ++u) e->Update(0.1f);
  EXPECT_EQ(e->count, 0);

  // Kept particles outlive their lives until Stop (true) or Start.
  d.keepParticles = 1;
  SetKeys(d, CURVE_LIFE_MIN, {{0.1f, 0}});
  SetKeys(d, CURVE_LIFE_MAX, {{0.1f, 0}});
  auto k = Make(d);
  k->Start();
  k->Update(0.1f);
  k->Stop(false);
  // Two seconds are twenty times the life of 0.1, yet all four particles must still be there and
  // be drawn.
  for (int u = 0; u < 20; ++u) k->Update(0.1f);
  EXPECT_EQ(k->count, 4);
  EXPECT_EQ(Draws(*k), 4u);
  k->Start();
  EXPECT_EQ(k->count, 0);
  k->Update(0.1f);
  k->Stop(true);
  EXPECT_EQ(Draws(*k), 0u);
}

TEST_F(EffectTest, MovesBirthsAlongTheTravelAndStopping) {
  vornEffectDefinition d = Basic();
  SetKeys(d, CURVE_EMISSION, {{30, 0}});
  SetKeys(d, CURVE_LIFE_MIN, {{0.25f, 0}});
  SetKeys(d, CURVE_LIFE_MAX, {{0.25f, 0}});
  auto e = Make(d);
  e->StartAt(0, 0);
  e->Update(0.1f);
  // With false the living particles stay where they are, and the next births are spread over the
  // way from the old position to the new one.
  e->MoveTo(100, 0, false);
  fake.randomFloats.clear();
  // The second draw of a birth is its share of the travel: 0.25 of the way from 0 to 100 puts it
  // at x 25. Each birth takes ten floats, so the script has to fill all ten to stay in step.
  for (float t : {0.25f, 0.5f, 1.0f}) fake.randomFloats.insert(fake.randomFloats.end(), {1, t, 0, 0, 0, 0, 0, 0, 0, 0});
  e->Update(0.1f);
  ASSERT_EQ(e->count, 6);
  EXPECT_FLOAT_EQ(e->particles[3].position.x, 25.0f);
  EXPECT_FLOAT_EQ(e->particles[4].position.x, 50.0f);
  EXPECT_FLOAT_EQ(e->particles[5].position.x, 100.0f);

  // Carrying the cloud shifts it and the travel, so nothing smears.
  const float before = e->particles[0].position.x;
  // The emitter goes from (100, 0) to (300, 40), so the particles shift by 200 and 40. The
  // previous position moves along, which leaves the next births no way to spread over.
  e->MoveTo(300, 40, true);
  EXPECT_FLOAT_EQ(e->particles[0].position.x, before + 200);
  EXPECT_FLOAT_EQ(e->particles[0].position.y, 40);
  EXPECT_FLOAT_EQ(e->previousPosition.x, 300);

  // StartAt on a running effect empties it and fires at the new place.
  e->StartAt(700, 10);
  EXPECT_EQ(e->count, 0);
  // The travel share of 0 puts the first birth at the previous position, so finding it at 700
  // shows that StartAt moved that position too.
  fake.randomFloats = {1, 0, 0};
  e->Update(0.1f);
  ASSERT_EQ(e->count, 3);
  EXPECT_FLOAT_EQ(e->particles[0].position.x, 700);

  // After Stop (false) the last death ends all work: the path stops moving.
  d.emitterMode = EMITTER_ORBIT;
  SetKeys(d, CURVE_PATH_EXTENT_X, {{10, 0}});
  SetKeys(d, CURVE_PATH_SPEED, {{1, 0}});
  auto o = Make(d);
  o->StartAt(0, 0);
  o->Update(0.1f);
  o->Stop(false);
  for (int u = 0; u < 5; ++u) o->Update(0.1f);
  EXPECT_EQ(o->count, 0);
  // Five updates of 0.1 outlast the life of 0.25. The path parameter is taken once the effect is
  // empty, and one more update must leave it unchanged.
  const float phi = o->pathParameter;
  o->Update(0.1f);
  EXPECT_EQ(o->pathParameter, phi);
  EXPECT_EQ(o->count, 0);
}

TEST_F(EffectTest, PerParticleCurvesAndDrawing) {
  vornEffectDefinition d = Basic();
  SetKeys(d, CURVE_EMISSION, {{10, 0}});
  SetKeys(d, CURVE_LIFE_MIN, {{1, 0}});
  SetKeys(d, CURVE_LIFE_MAX, {{1, 0}});
  SetKeys(d, CURVE_ALPHA, {{255, 0}, {0, 1}}, true);
  SetKeys(d, CURVE_SIZE, {{2, 0}, {4, 0.5f}, {4, 1}}, true);
  SetKeys(d, CURVE_SPIN, {{1, 0}}, true);
  SetKeys(d, CURVE_SIZE_FACTOR, {{2, 0}});
  // Colour keys are set through SetColorAt, so the count, the flag and the time of key 1 have to
  // be filled in by hand.
  d.curves[CURVE_COLOR].count = 2;
  d.curves[CURVE_COLOR].perParticle = 1;
  d.curves[CURVE_COLOR].SetColorAt(0, 0xFF0000);
  d.curves[CURVE_COLOR].SetColorAt(1, 0x0000FF);
  d.curves[CURVE_COLOR].keys[1].time = 1;
  SetKeys(d, CURVE_SPEED_LIFE, {{0, 0}, {10, 1}});
  auto e = Make(d);
  e->StartAt(0, 0);
  e->Update(0.25f);
  ASSERT_EQ(e->count, 2);
  // This refers to the slot in the effect's array, so the checks below see its current values; no
  // particle dies before the end of the test, so the slot keeps the same one.
  const vornEffectParticle& p = e->particles[0];
  EXPECT_EQ(p.color.ToARGB(), 0xFFFF0000u);
  e->Stop(false);
  // The particle was born at age 0 and is now at a quarter of its life of 1. The size is halfway
  // to its key at 0.5, giving 2 + (4 - 2) * 0.5 = 3, and the alpha has lost a quarter of 255.
  e->Update(0.25f);
  EXPECT_FLOAT_EQ(p.alpha, 255 - 255 * 0.25f);
  EXPECT_FLOAT_EQ(p.size, 3.0f);
  EXPECT_FLOAT_EQ(p.red, 255 * 0.75f);
  EXPECT_FLOAT_EQ(p.blue, 255 * 0.25f);
  EXPECT_FLOAT_EQ(p.speedValue, 2.5f);
  ASSERT_EQ(Draws(*e), 2u);
  const vornQuad& q = fake.quads[0];
  EXPECT_EQ(q.v[0].color, p.color.ToARGB());
  // Scale = size x curve 14: 16 px x 3 x 2 across the turned diagonal.
  const float diag = std::hypot(q.v[2].x - q.v[0].x, q.v[2].y - q.v[0].y);
  EXPECT_NEAR(diag, 96.0f * std::sqrt(2.0f), 1e-2);
  // The edge from corner 0 to corner 1 lies at the spin times the age, 1 x 0.25 radians.
  EXPECT_NEAR(std::atan2(q.v[1].y - q.v[0].y, q.v[1].x - q.v[0].x), p.spin * p.age, 1e-4);
  e->Update(0.25f);
  EXPECT_FLOAT_EQ(p.size, 4.0f);  // key 1 passed at half its life
}

TEST_F(EffectTest, Version10FilesDrawAtTheirOwnSize) {
  vornEffectDefinition d = Basic();
  SetKeys(d, CURVE_EMISSION, {{10, 0}});
  SetKeys(d, CURVE_SIZE_FACTOR, {{2, 0}});
  for (uint16_t version : {uint16_t{11}, uint16_t{10}}) {
    auto e = Make(d, version);
    e->StartAt(0, 0);
    e->Update(0.1f);
    ASSERT_EQ(Draws(*e), 1u);
    // Both files carry a size factor of 2, but it takes effect from version 11: the 16 px frame is
    // drawn 32 wide there and stays at 16 in version 10.
    EXPECT_FLOAT_EQ(fake.quads[0].v[1].x - fake.quads[0].v[0].x, version == 11 ? 32.0f : 16.0f);
  }
}

TEST_F(EffectTest, FullCurvesAndEqualKeyTimesStayFinite) {
  vornEffectDefinition d = Basic();
  Keys many;
  // The curve is filled to its last slot, with times k / 49 from 0 upwards, so a step past the
  // final key would read beyond the array.
  for (int k = 0; k < kEffectCurveKeys; ++k) many.push_back({static_cast<float>(k), k / 49.0f});
  SetKeys(d, CURVE_SPREAD, many);
  SetKeys(d, CURVE_SPEED_LIFE, many);
  // Two keys share the time 0.5, and the size keys below share time 0. A slope between such keys
  // would divide by zero, and the resulting infinity or NaN would spread into later values.
  SetKeys(d, CURVE_EMISSION, {{20, 0}, {20, 0.5f}, {40, 0.5f}, {40, 1}});
  SetKeys(d, CURVE_SIZE, {{1, 0}, {2, 0}, {3, 0}}, true);
  d.lifetime = 1.0f;
  d.loop = 1;
  auto e = Make(d);
  e->StartAt(0, 0);
  // Five seconds at a lifetime of 1 take the curves through several loops, so the restart is
  // covered as well.
  for (int u = 0; u < 300; ++u) {
    e->Update(1 / 60.0f);
    ASSERT_TRUE(std::isfinite(e->Curve(CURVE_EMISSION).value)) << u;
    ASSERT_TRUE(std::isfinite(e->Curve(CURVE_SPREAD).value)) << u;
  }
  for (int i = 0; i < e->count; ++i) {
    ASSERT_TRUE(std::isfinite(e->particles[i].position.x));
    ASSERT_TRUE(std::isfinite(e->particles[i].size));
  }
}

// ---- emitter paths

TEST_F(EffectTest, OrbitGoesRoundTheAnchorInTwoSeconds) {
  vornEffectDefinition d = Basic();
  d.emitterMode = EMITTER_ORBIT;
  SetKeys(d, CURVE_PATH_EXTENT_X, {{100, 0}});
  SetKeys(d, CURVE_PATH_EXTENT_Y, {{50, 0}});
  // The speed is in radians per second: pi per second makes a full turn in two seconds. The checks
  // follow at a quarter, a half and a full turn.
  SetKeys(d, CURVE_PATH_SPEED, {{3.1415927f, 0}});
  auto e = Make(d);
  e->StartAt(500, 300);
  // StartAt already puts the emitter on the path, at angle 0 and 100 to the right of the anchor,
  // before any update.
  EXPECT_FLOAT_EQ(e->position.x, 600);
  EXPECT_FLOAT_EQ(e->position.y, 300);
  for (int u = 0; u < 50; ++u) e->Update(0.01f);
  EXPECT_NEAR(e->position.x, 500, 0.05);
  EXPECT_NEAR(e->position.y, 350, 0.05);
  for (int u = 0; u < 50; ++u) e->Update(0.01f);
  EXPECT_NEAR(e->position.x, 400, 0.05);
  for (int u = 0; u < 100; ++u) e->Update(0.01f);
  EXPECT_NEAR(e->position.x, 600, 0.05);
  EXPECT_NEAR(e->position.y, 300, 0.05);
}

TEST_F(EffectTest, LineTurnsAtItsEndsAndStaysOnItsAngle) {
  vornEffectDefinition d = Basic();
  d.emitterMode = EMITTER_LINE;
  SetKeys(d, CURVE_PATH_EXTENT_X, {{30, 0}});
  SetKeys(d, CURVE_PATH_SPEED, {{100, 0}});
  auto e = Make(d);
  e->StartAt(200, 100);
  float lo = 1e9f, hi = -1e9f;
  // Two seconds at 100 per second cover 200 units, more than the 120 of one full trip between 170
  // and 230, so both ends are reached.
  for (int u = 0; u < 200; ++u) {
    e->Update(0.01f);
    lo = std::min(lo, e->position.x);
    hi = std::max(hi, e->position.x);
    ASSERT_FLOAT_EQ(e->position.y, 100);
  }
  // One update moves the emitter by 1, so it can be off the exact end by about one step; hence the
  // tolerance of 1.01.
  EXPECT_NEAR(hi, 230, 1.01);
  EXPECT_NEAR(lo, 170, 1.01);

  // A line at 90 degrees, carried every frame, keeps to its vertical line.
  SetKeys(d, CURVE_LINE_ANGLE, {{1.5707964f, 0}});
  auto v = Make(d);
  v->StartAt(200, 100);
  for (int u = 0; u < 40; ++u) {
    v->Update(0.01f);
    v->MoveTo(200, 100, true);
    ASSERT_NEAR(v->position.x, 200, 1e-3);
  }
  // The line must still be travelled: an emitter pulled back to its anchor by each MoveTo would
  // pass the check on x alone.
  EXPECT_NE(v->position.y, 100);
}

TEST_F(EffectTest, MaskPathWalksThePaintedLoopAtItsSpeed) {
  const std::vector<std::string> rows = {
      "........",
      "..S###..",
      "..#...#.",
      "..#...#.",
      "..#####.",
      "........",
  };
  fake.AddImage("mask.png", 8, 6, effect_test::MaskPixels(rows));
  vornEffectDefinition d = Basic();
  d.emitterMode = EMITTER_MASK;
  std::strcpy(d.pathName, "mask.png");
  SetKeys(d, CURVE_PATH_SPEED, {{60, 0}});
  // The speed is in pixels per second, so 30 updates of two steps must end where 60 updates of one
  // step do.
  for (int fps : {60, 30}) {
    SCOPED_TRACE(fps);
    auto e = Make(d);
    ASSERT_TRUE(e->walker.HasMask());
    e->StartAt(100, 100);
    // The start pixel of the mask lies on the anchor, and the walk is measured from there.
    EXPECT_EQ(e->position.x, 100);
    std::vector<std::pair<float, float>> seen;
    for (int u = 0; u < fps; ++u) {
      e->Update(1.0f / static_cast<float>(fps));
      seen.push_back({e->position.x, e->position.y});
    }
    // 60 steps over a loop of 13: 4 laps and 8 steps, as the walker itself went.
    EXPECT_NEAR(seen.back().first - 100, static_cast<float>(e->walker.x - e->walker.startX), 1e-4);
    // A copy of the walker is put back on the start pixel with no direction and stepped 60 times
    // by hand. It must meet the effect's own walker, so no step was lost or doubled in turning
    // time into steps.
    vornMaskWalker ref = e->walker;
    ref.x = ref.startX, ref.y = ref.startY, ref.stepX = ref.stepY = 0;
    for (int s = 0; s < 60; ++s) ref.Step();
    EXPECT_EQ(ref.x, e->walker.x);
    EXPECT_EQ(ref.y, e->walker.y);
  }
  // No mask image: the emitter stays on its anchor.
  std::strcpy(d.pathName, "none.png");
  auto n = Make(d);
  n->StartAt(100, 100);
  for (int u = 0; u < 30; ++u) n->Update(1 / 60.0f);
  EXPECT_EQ(n->position.x, 100);
  EXPECT_EQ(n->position.y, 100);
}

TEST_F(EffectTest, SplinePathJumpsBackWhenOpenAndRunsOnWhenClosed) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    vornSplinePath path;
    path.samplesPerSegment = 16;
    path.closed = closed;
    path.points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    std::vector<uint8_t> bytes;
    WriteSplinePath(path, &bytes);
    fake.AddFile("path.bin", bytes);
    vornEffectDefinition d = Basic();
    d.emitterMode = EMITTER_SPLINE;
    std::strcpy(d.pathName, "path.bin");
    // 100 per second over updates of 0.01 is about 1 unit per update, so a larger move can only
    // come from the jump at the end. The 600 updates run past the end of either path.
    SetKeys(d, CURVE_PATH_SPEED, {{100, 0}});
    auto e = Make(d);
    ASSERT_EQ(e->spline.ControlPoints().size(), 4u);
    e->StartAt(10, 20);
    // The path's first point, (0, 0), is placed on the anchor.
    EXPECT_EQ(e->position.x, 10);
    float biggest = 0;
    vornVec2 last = e->position;
    for (int u = 0; u < 600; ++u) {
      e->Update(0.01f);
      biggest = std::max(biggest, std::hypot(e->position.x - last.x, e->position.y - last.y));
      last = e->position;
    }
    if (closed) {
      EXPECT_LT(biggest, 2.5f);
    } else {
      // An open path has no segment from its last point to its first, so the emitter covers that
      // distance of 100 in a single update.
      EXPECT_NEAR(biggest, 100.0f, 1.5f);  // from (0, 100) back to (0, 0)
    }
  }
}

// The mask image through the real engine: read from a pack, decoded from
// PNG (true colour or palette) into a device texture, and its pixels taken
// through LockTexture exactly, the start, path and crossing colours included.
TEST(EffectMaskOnDevice, TheMaskPixelsComeFromThePngThroughTheTexture) {
  const std::vector<std::string> rows = {
      "........",
      "..S#R#..",
      "..#...#.",
      "..#####.",
      "........",
  };
  const std::vector<uint32_t> px = effect_test::MaskPixels(rows);
  pack_test::TempDir dir;
  vornEffectDefinition d = Basic();
  d.emitterMode = EMITTER_MASK;
  std::strcpy(d.pathName, "fx\\mask.png");
  SetKeys(d, CURVE_PATH_SPEED, {{60, 0}});
  std::vector<uint8_t> bytes;
  WriteEffectDefinition(d, 11, &bytes);
  pack_test::WriteFile(dir.path() / "fx" / "masked.psfv", bytes);
  RecordingEngine e;
  ASSERT_TRUE(e.Start());
  ASSERT_TRUE(e.vorn->AddPack(dir.str().c_str(), false));
  for (testpng::Kind kind : {testpng::Kind::Rgba, testpng::Kind::Palette}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // The mask is replaced under the same name while the pack stays attached, so each round must
    // read the file anew.
    pack_test::WriteFile(dir.path() / "fx" / "mask.png", testpng::Make(8, 5, px, kind));
    // Taken before the effect exists, so that its own texture shows as one more while it lives and
    // as none once it has been destroyed.
    const int textures = e.device()->liveTextures;
    e.device()->ClearLog();
    {
      // No animation is passed, as this effect is updated but never rendered.
      vornParticleEffect fx("fx\\masked.psfv", nullptr);
      ASSERT_TRUE(fx.walker.HasMask());
      EXPECT_EQ(fx.walker.width, 8);
      EXPECT_EQ(fx.walker.height, 5);
      EXPECT_EQ(fx.walker.pixels, px);
      EXPECT_EQ(fx.walker.startX, 2);
      EXPECT_EQ(fx.walker.startY, 1);
      EXPECT_EQ(e.device()->Count(platform::headless::Call::CreateTexture), 1);
      EXPECT_EQ(e.device()->Count(platform::headless::Call::LockTexture), 1);
      EXPECT_EQ(e.device()->Count(platform::headless::Call::UnlockTexture), 1);
      EXPECT_EQ(e.device()->liveTextures, textures + 1);
      // The emitter walks the painted path, one pixel per update, over the
      // red pixel and round the corner.
      fx.StartAt(100, 100);
      // Four steps go from (2, 1) through (3, 1), the red (4, 1) and (5, 1), then diagonally to
      // (6, 2). That is 4 right and 1 down from the start, hence (104, 101).
      for (int u = 0; u < 4; ++u) fx.Update(1.0f / 60.0f);
      EXPECT_EQ(fx.position.x, 104);
      EXPECT_EQ(fx.position.y, 101);
    }
    EXPECT_EQ(e.device()->liveTextures, textures);
  }
  e.vorn->DropPack(dir.str().c_str());
}

}  // namespace
