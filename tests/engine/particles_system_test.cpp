/*
 * Particle systems are loaded from parameter files held by a fake engine, stepped with fixed time
 * slices and inspected directly. The fake records the random draws and the quads, and returns
 * queued values from randomFloats first, otherwise the middle of the range asked for, which makes
 * births predictable. The usual order in a test is Make, Start or StartAt, Update, then a look at
 * the particles or at what Draws returns. The last test runs on the engine's own generator and
 * replays its numbers from the same seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/draw/sprite.h"
#include "engine/particles/particle_params.h"
#include "engine/particles/particle_system.h"
#include "support/fake_engine.h"

namespace {

// Member order matters: the fake exists before the scope that refers to it, and both before the
// sprite, whose texture comes from the fake. Destruction runs the other way round.
class ParticleSystemTest : public ::testing::Test {
 protected:
  FakeEngine fake;
  FakeEngineScope scope{&fake};
  std::unique_ptr<vornSprite> sprite{new vornSprite(fake.AddTexture(16, 16), 0, 0, 16, 16)};

  // Still emitter, particles live 1 s, no motion; variations 0.
  static vornParticleParams Basic() {
    vornParticleParams p;
    p.emission = 10;
    p.lifetime = -1.0f;
    p.lifeMin = p.lifeMax = 1.0f;
    p.sizeBirth = p.sizeDeath = 1.0f;
    p.colorBirth = {1, 1, 1, 1};
    p.colorDeath = {1, 1, 1, 0};
    return p;
  }

  // The parameters take the way through a file, so these tests also cover writing and reading
  // them. The system uses the fixture's sprite without owning it.
  std::unique_ptr<vornParticleSystem> Make(const vornParticleParams& p) {
    std::vector<uint8_t> bytes;
    WriteParticleParams(p, &bytes);
    fake.AddFile("data\\test.psi", bytes);
    return std::make_unique<vornParticleSystem>("data\\test.psi", sprite.get());
  }

  // Old quads are cleared first, so the result counts one Render alone, and fake.quads holds just
  // its output for closer checks.
  size_t Draws(vornParticleSystem& s) {
    fake.quads.clear();
    s.Render();
    return fake.quads.size();
  }
};

TEST_F(ParticleSystemTest, ReadsTheBlockFieldByFieldAndKeepsTheSpriteApart) {
  // Hand-laid block: a pointer-sized junk slot, then fields at their offsets.
  std::vector<uint8_t> block(140, 0);
  auto put = [&](size_t off, auto v) { std::memcpy(block.data() + off, &v, sizeof v); };
  // The first slot of the block stands where the sprite pointer belongs. Its content must not be
  // used; the sprite passed to the constructor takes its place.
  put(0, 0xDEADBEEFu);
  put(4, int32_t{37});
  put(8, -1.0f);
  put(20, 0.75f);
  block[28] = 1;
  block[29] = 0xAA;  // padding
  put(64, 2.5f);
  put(88, -1.0f);
  put(116, 0.25f);
  put(124, 0.5f);
  fake.AddFile("a.psi", std::string(block.begin(), block.end()));
  vornParticleSystem s("a.psi", sprite.get());
  EXPECT_EQ(s.params.sprite, sprite.get());
  EXPECT_EQ(s.params.emission, 37);
  EXPECT_EQ(s.params.lifetime, -1.0f);
  EXPECT_EQ(s.params.direction, 0.75f);
  EXPECT_EQ(s.params.relative, 1);
  EXPECT_EQ(s.params.sizeBirth, 2.5f);
  EXPECT_EQ(s.params.colorBirth.r, -1.0f);
  EXPECT_EQ(s.params.colorDeath.a, 0.25f);
  EXPECT_EQ(s.params.alphaVariation, 0.5f);
  // An age of -2 marks a stopped system; loading does not start it.
  EXPECT_EQ(s.age, -2.0f);
  EXPECT_EQ(s.count, 0);
  // The buffer borrowed for loading the file has been given back.
  EXPECT_EQ(fake.packBuffersOut, 0);

  std::vector<uint8_t> written;
  WriteParticleParams(s.params, &written);
  // Bytes 4 to 28 and 32 to 127 are compared. The sprite slot and the padding at 29 to 31 are left
  // out, as their content carries no parameter.
  EXPECT_EQ(0, std::memcmp(written.data() + 4, block.data() + 4, 25));
  EXPECT_EQ(0, std::memcmp(written.data() + 32, block.data() + 32, 96));
}

TEST_F(ParticleSystemTest, MissingOrShortFilesGiveAStoppedZeroedSystem) {
  // One byte short of the 128 the block needs. The non-zero filling would show in the parameters
  // if a part were copied.
  fake.AddFile("short.psi", std::string(127, '\x7f'));
  for (const char* name : {"short.psi", "missing.psi"}) {
    vornParticleSystem s(name, sprite.get());
    EXPECT_EQ(s.params.emission, 0);
    EXPECT_EQ(s.params.lifeMax, 0.0f);
    EXPECT_EQ(s.params.sprite, sprite.get());
    EXPECT_EQ(s.age, -2.0f);
    s.Start();
    s.Update(0.1f);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.age, -2.0f);  // lifetime 0 stops at once
  }
  EXPECT_EQ(fake.packBuffersOut, 0);
}

TEST_F(ParticleSystemTest, FifteenDrawsPerParticleInOrder) {
  vornParticleParams p = Basic();
  p.lifeMin = 0.5f, p.lifeMax = 1.5f;
  p.spread = 0.4f;
  p.speedMin = 10, p.speedMax = 20;
  p.gravityMin = 1, p.gravityMax = 2;
  p.radialMin = 3, p.radialMax = 4;
  p.tangentialMin = 5, p.tangentialMax = 6;
  p.sizeBirth = 1, p.sizeDeath = 3, p.sizeVariation = 0.5f;
  p.spinBirth = 2, p.spinDeath = 0, p.spinVariation = 0.25f;
  p.colorBirth = {0.2f, 0.4f, 0.6f, 1.0f};
  p.colorDeath = {1.0f, 0.0f, 0.6f, 0.0f};
  p.colorVariation = 0.5f;
  p.alphaVariation = 1.0f;
  // 20 per second over 0.1 s makes the two particles.
  p.emission = 20;
  auto s = Make(p);
  s->Start();
  // The record is emptied just before the update, so that it holds the draws of the births alone.
  fake.randoms.clear();
  s->Update(0.1f);  // two particles
  ASSERT_EQ(s->count, 2);
  // The order is life, place along the emitter's move, x and y offset, angle, speed, gravity,
  // radial, tangential, size, spin, red, green, blue, alpha. The last six run from the birth value
  // towards the death value by the variation: size 1 + (3 - 1) x 0.5 = 2, spin 2 + (0 - 2) x 0.25
  // = 1.5.
  const float expected[15][2] = {{0.5f, 1.5f}, {0, 1},  {-2, 2},    {-2, 2},     {0, 0.4f},
                                 {10, 20},     {1, 2},  {3, 4},     {5, 6},      {1, 2},
                                 {2, 1.5f},    {0.2f, 0.6f}, {0.4f, 0.2f}, {0.6f, 0.6f}, {1, 0}};
  ASSERT_EQ(fake.randoms.size(), 30u);
  for (size_t i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(fake.randoms[i].isFloat);
    EXPECT_FLOAT_EQ(fake.randoms[i].min, expected[i % 15][0]);
    EXPECT_FLOAT_EQ(fake.randoms[i].max, expected[i % 15][1]);
  }
  // Each channel, the size and the spin run to the death value over the life.
  const vornParticle& q = s->particles[0];
  // The middle of 0.5 and 1.5. The size starts at 1.5 and so needs a rate of 1.5 to reach 3 at
  // this age.
  EXPECT_FLOAT_EQ(q.terminalAge, 1.0f);
  EXPECT_FLOAT_EQ(q.size + q.sizeRate * q.terminalAge, 3.0f);
  EXPECT_FLOAT_EQ(q.spin + q.spinRate * q.terminalAge, 0.0f);
  EXPECT_FLOAT_EQ(q.color.r + q.colorRate.r * q.terminalAge, 1.0f);
  EXPECT_FLOAT_EQ(q.color.a + q.colorRate.a * q.terminalAge, 0.0f);
  // Direction 0 with the midpoint of the spread points straight up.
  EXPECT_NEAR(q.velocity.x, 0.0f, 1e-4);
  // The middle speed is 15, and y grows downwards, so up is negative.
  EXPECT_FLOAT_EQ(q.velocity.y, -15.0f);
}

TEST_F(ParticleSystemTest, EmissionTimingAndTheRemainder) {
  auto s = Make(Basic());
  s->Start();
  int first = 0;
  for (int u = 1; u <= 7 && !first; ++u) {
    s->Update(0.016f);
    if (s->count) first = u;
  }
  // Six updates reach only 0.96 of a particle. The seventh makes one and carries the rest over.
  EXPECT_EQ(first, 7);  // 7 x 0.16 = 1.12
  EXPECT_NEAR(s->emissionRemainder, 0.12f, 1e-5);

  // With the array full nothing is made and only the fraction is kept.
  vornParticleParams many = Basic();
  many.emission = 100000;
  many.lifeMin = many.lifeMax = 100.0f;
  auto full = Make(many);
  full->Start();
  // 100000 x 0.01 asks for 1000 particles at once, enough to fill the array; a life of 100 s keeps
  // it full.
  full->Update(0.01f);
  EXPECT_EQ(full->count, kMaxSystemParticles);
  // The whole particles that found no room are forgotten, not owed to a later update.
  full->Update(0.012345f);
  EXPECT_EQ(full->count, kMaxSystemParticles);
  EXPECT_NEAR(full->emissionRemainder, 0.5f, 0.01f);  // 1234.5 particles asked
}

TEST_F(ParticleSystemTest, LifetimeStopsEmissionAndEndlessNeverStops) {
  vornParticleParams p = Basic();
  p.lifetime = 2.0f;
  p.emission = 2;
  p.lifeMin = p.lifeMax = 10.0f;
  auto s = Make(p);
  s->Start();
  EXPECT_EQ(s->age, 0.0f);
  std::vector<int> counts;
  for (int u = 0; u < 5; ++u) {
    s->Update(0.5f);
    counts.push_back(s->count);
  }
  // One particle is due per update of 0.5 s. The fourth update brings the age to 2.0, which ends
  // the emission before anything is made; the lives of 10 s keep the three particles.
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 3, 3}));
  EXPECT_EQ(s->age, -2.0f);
  const float y = s->particles[0].position.y;
  // A velocity of 4 for 0.5 s moves the particle by 2, although the system has stopped.
  s->particles[0].velocity.y = 4.0f;
  s->Update(0.5f);
  EXPECT_FLOAT_EQ(s->particles[0].position.y, y + 2.0f);  // still moving

  p.lifetime = -1.0f;
  auto endless = Make(p);
  endless->Start();
  EXPECT_EQ(endless->age, -1.0f);
  for (int u = 0; u < 100; ++u) endless->Update(0.5f);
  EXPECT_EQ(endless->age, -1.0f);

  // Only -1 means endless. Any other negative lifetime starts at age 0 and is over in the first
  // update.
  p.lifetime = -0.5f;
  auto other = Make(p);
  other->Start();
  EXPECT_EQ(other->age, 0.0f);
  other->Update(0.01f);
  EXPECT_EQ(other->age, -2.0f);
  EXPECT_EQ(other->count, 0);
}

TEST_F(ParticleSystemTest, DeathMovesTheLastRecordInAndProcessesItAtOnce) {
  vornParticleParams p = Basic();
  p.emission = 40;
  p.lifeMin = 0, p.lifeMax = 10;
  auto s = Make(p);
  s->Start();
  // Four particles with lives 5, 0.05, 0.05, 7 (15 draws each; the first is the life).
  const float lives[4] = {5.0f, 0.05f, 0.05f, 7.0f};
  for (float life : lives) {
    // The queued life comes first, followed by zeros for the other 14 draws, so the queue stays in
    // step with the particles.
    fake.randomFloats.push_back(life);
    for (int k = 0; k < 14; ++k) fake.randomFloats.push_back(0.0f);
  }
  s->Update(0.1f);
  // Lives of 0.05 s survive an update of 0.1 s because particles are made after the living ones
  // were aged; all four still have age 0.
  ASSERT_EQ(s->count, 4);
  // An update does not change a particle's gravity, so it tells which record ended up in which
  // slot.
  for (int i = 0; i < 4; ++i) s->particles[i].gravity = static_cast<float>(i + 1);  // tags
  s->Stop(false);
  s->Update(0.1f);  // particles 1 and 2 die; the last comes forward into slot 1
  ASSERT_EQ(s->count, 2);
  EXPECT_EQ(s->particles[0].gravity, 1.0f);
  EXPECT_EQ(s->particles[1].gravity, 4.0f);
  // Without processing the moved record at once, it would miss this step and keep age 0. Its
  // velocity gained 4 x 0.1 = 0.4.
  EXPECT_FLOAT_EQ(s->particles[1].age, 0.1f);  // aged in this same update
  EXPECT_FLOAT_EQ(s->particles[1].velocity.y, 0.4f);
}

TEST_F(ParticleSystemTest, AShortLifeIsDrawnOnceAtBirth) {
  vornParticleParams p = Basic();
  p.lifeMin = p.lifeMax = 0.001f;
  p.emission = 10;
  auto s = Make(p);
  s->StartAt(100, 50);
  s->Update(0.1f);
  ASSERT_EQ(Draws(*s), 1u);
  // The offset draws fall on the middle of -2 to 2, which is 0, so the sprite's corner lies
  // exactly at the emitter.
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].x, 100.0f);
  EXPECT_FLOAT_EQ(fake.quads[0].v[0].y, 50.0f);
  s->Stop(false);
  s->Update(0.1f);
  EXPECT_EQ(Draws(*s), 0u);
}

TEST_F(ParticleSystemTest, MovesWithAndWithoutTheCloud) {
  vornParticleParams p = Basic();
  p.emission = 30;
  p.lifeMin = p.lifeMax = 10.0f;
  auto s = Make(p);
  s->StartAt(0, 0);
  s->Update(0.1f);
  ASSERT_EQ(s->count, 3);
  const vornVec2 before = s->particles[2].position;
  // With the flag, the living particles shift by the same amount as the emitter.
  s->MoveTo(100, 40, true);
  EXPECT_FLOAT_EQ(s->particles[2].position.x, before.x + 100);
  EXPECT_FLOAT_EQ(s->particles[2].position.y, before.y + 40);
  // The jump itself emits nothing along its way: every birth lies near (100, 40).
  s->Update(0.1f);
  for (int i = 3; i < s->count; ++i) EXPECT_NEAR(s->particles[i].position.x, 100, 1e-3);

  // Without the flag a running system spreads the next births along the jump.
  s->MoveTo(200, 40, false);
  // Life 10, a quarter of the way, no offset: 100 + (200 - 100) x 0.25 = 125. The six earlier
  // particles live on, so this birth has index 6.
  fake.randomFloats = {10.0f, 0.25f, 0, 0};
  s->Update(0.1f);
  ASSERT_GE(s->count, 7);
  EXPECT_FLOAT_EQ(s->particles[6].position.x, 125.0f);
  // After the update the previous position has caught up, so the same jump is not spread twice.
  EXPECT_EQ(s->previousPosition.x, 200.0f);

  // A stopped system moved and started again does not smear.
  s->Stop(true);
  s->MoveTo(500, 40, false);
  EXPECT_EQ(s->previousPosition.x, 500.0f);
  s->StartAt(900, 40);
  // A draw of 0 takes the previous position itself. Getting 900 and not 500 shows that StartAt
  // moved that one too.
  fake.randomFloats = {10.0f, 0.0f, 0, 0};
  s->Update(0.1f);
  ASSERT_GE(s->count, 1);
  EXPECT_FLOAT_EQ(s->particles[0].position.x, 900.0f);
}

TEST_F(ParticleSystemTest, RelativeDirectionWithAStillEmitterPointsToPlusX) {
  vornParticleParams p = Basic();
  p.relative = 1;
  p.speedMin = p.speedMax = 10.0f;
  p.emission = 10;
  auto s = Make(p);
  s->StartAt(50, 50);
  s->Update(0.1f);
  ASSERT_EQ(s->count, 1);
  // In relative mode a still emitter gives angle 0, along +x, whereas direction 0 otherwise points
  // up.
  EXPECT_FLOAT_EQ(s->particles[0].velocity.x, 10.0f);
  EXPECT_NEAR(s->particles[0].velocity.y, 0.0f, 1e-5);
  // Moving right: direction 0 points back to the left.
  s->MoveTo(60, 50, false);
  s->Update(0.1f);
  ASSERT_EQ(s->count, 2);
  EXPECT_FLOAT_EQ(s->particles[1].velocity.x, -10.0f);
}

TEST_F(ParticleSystemTest, RenderColoursAndRestoresTheSprite) {
  vornParticleParams p = Basic();
  // A negative red at birth makes the particles keep the sprite's own colour and supply just the
  // alpha: 0.5 x 255 = 127.5, cut to 0x7F.
  p.colorBirth = {-1.0f, 0.0f, 0.0f, 0.5f};
  p.colorDeath = {0.0f, 0.0f, 0.0f, 0.5f};
  p.emission = 20;
  auto s = Make(p);
  sprite->SetColor(0xFF8080FF, -1);
  s->StartAt(10, 10);
  s->Update(0.1f);
  ASSERT_EQ(Draws(*s), 2u);
  for (const vornQuad& q : fake.quads) {
    for (const vornVertex& v : q.v) EXPECT_EQ(v.color, 0x7F8080FFu);
  }
  // Render writes its colours into the shared sprite, so it has to put the old ones back.
  for (const vornVertex& v : sprite->quad.v) EXPECT_EQ(v.color, 0xFF8080FFu);

  // Own colours through ToARGB, rotation spin x age, scale size.
  vornParticleParams c = Basic();
  c.colorBirth = {1.0f, 0.5f, 0.0f, 1.0f};
  c.colorDeath = c.colorBirth;
  c.sizeBirth = c.sizeDeath = 2.0f;
  auto t = Make(c);
  t->StartAt(0, 0);
  t->Update(0.1f);
  ASSERT_EQ(Draws(*t), 1u);
  EXPECT_EQ(fake.quads[0].v[0].color, 0xFFFF7F00u);
  // The newborn has age 0 and is thus not rotated: the sprite's 16 pixels at size 2 span 32.
  EXPECT_FLOAT_EQ(fake.quads[0].v[2].x - fake.quads[0].v[0].x, 32.0f);

  // Stop(false) ends the emission and leaves the living particles to be drawn; Stop(true) removes
  // them as well.
  t->Stop(false);
  EXPECT_EQ(Draws(*t), 1u);
  t->Stop(true);
  EXPECT_EQ(Draws(*t), 0u);
}

}  // namespace

namespace {

// Over the engine's own generator: a particle made after seeding holds exactly
// the values of fifteen draws replayed from the same seed.
TEST(ParticleSystemRealEngine, ReplaysTheSharedGeneratorInOrder) {
  c_VORN* engine = AcquireEngine(1);
  ASSERT_NE(engine, nullptr);
  vornSprite sprite(static_cast<vornTexture*>(nullptr), 0, 0, 8, 8);
  // No file is given, so the parameters are filled in by hand through the reference below.
  vornParticleSystem s(nullptr, &sprite);
  vornParticleParams& p = s.params;
  p.emission = 10;
  p.lifetime = -1.0f;
  p.lifeMin = 1.0f, p.lifeMax = 2.0f;
  p.spread = 0.5f;
  p.speedMin = 10, p.speedMax = 30;
  p.gravityMin = 1, p.gravityMax = 3;
  p.radialMin = -1, p.radialMax = 1;
  p.tangentialMin = 2, p.tangentialMax = 4;
  p.sizeBirth = 1, p.sizeDeath = 2, p.sizeVariation = 1;
  p.spinBirth = 0, p.spinDeath = 1, p.spinVariation = 1;
  p.colorBirth = {0, 0, 0, 0};
  p.colorDeath = {1, 1, 1, 1};
  p.colorVariation = p.alphaVariation = 1;
  s.StartAt(0, 0);
  // The previous position stays at 0, so the second draw shows up in the particle's x.
  s.MoveTo(100, 0, false);
  // Seeding comes directly before the update, so that the first number drawn is the life of the
  // one particle due.
  engine->SeedRandom(4321);
  s.Update(0.1f);
  ASSERT_EQ(s.count, 1);

  engine->SeedRandom(4321);
  float r[15];
  const float range[15][2] = {{1, 2},  {0, 1},  {-2, 2}, {-2, 2}, {0, 0.5f}, {10, 30}, {1, 3}, {-1, 1},
                              {2, 4},  {1, 2},  {0, 1},  {0, 1},  {0, 1},    {0, 1},   {0, 1}};
  // These ranges must match those of the system in value and order, since every draw advances the
  // generator.
  for (int i = 0; i < 15; ++i) r[i] = engine->RandomFloat(range[i][0], range[i][1]);
  const vornParticle& q = s.particles[0];
  EXPECT_EQ(q.terminalAge, r[0]);
  EXPECT_EQ(q.position.x, 0 + (100 - 0) * r[1] + r[2]);
  EXPECT_EQ(q.position.y, r[3]);
  // Direction 0 turned up by a quarter circle, plus the drawn angle, minus half the spread of 0.5.
  // The operations follow the system's order, because floats are compared exactly.
  const float angle = 0.0f - 1.5707964f + r[4] - 0.25f;
  EXPECT_EQ(q.velocity.x, std::cos(angle) * r[5]);
  EXPECT_EQ(q.gravity, r[6]);
  EXPECT_EQ(q.radial, r[7]);
  EXPECT_EQ(q.tangential, r[8]);
  EXPECT_EQ(q.size, r[9]);
  EXPECT_EQ(q.spin, r[10]);
  EXPECT_EQ(q.color.r, r[11]);
  EXPECT_EQ(q.color.g, r[12]);
  EXPECT_EQ(q.color.b, r[13]);
  EXPECT_EQ(q.color.a, r[14]);
  EXPECT_NE(r[11], r[12]);  // the draws really differ
  engine->Release();
}

}  // namespace
