// One frame of particles: the update and the draw submission of a full
// 10,000-particle effect and of a full 500-particle system.
#include <benchmark/benchmark.h>

#include "engine/core/c_vorn.h"
#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "engine/particles/effect_definition.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_system.h"

namespace {

// Replaces the curve's keys with the list, each written as value, then time from 0 to 1 where the
// curve has several. The list must fit c.keys, as its length is not checked.
void Keys(vornEffectDefinition& d, int id, std::initializer_list<vornEffectKey> keys, bool perParticle) {
  vornEffectCurve& c = d.curves[id];
  c.count = 0;
  for (const vornEffectKey& k : keys) c.keys[c.count++] = k;
  c.perParticle = perParticle;
}

// A busy definition: per-particle size, spin, colour, alpha, direction and
// every over-life curve, on a ring, with an orbiting emitter.
vornEffectDefinition BusyEffect() {
  vornEffectDefinition d;
  SetEffectDefaults(&d);
  d.lifetime = -1.0f;
  d.maxParticles = 10000;
  d.spawnShape = SPAWN_RING;
  d.emitterMode = EMITTER_ORBIT;
  Keys(d, CURVE_LIFE_MIN, {{2.0f, 0}}, false);
  Keys(d, CURVE_LIFE_MAX, {{3.0f, 0}}, false);
  // With lives of 2 to 3 seconds, 6,000 births a second would keep about 15,000 alive, well over
  // maxParticles. The effect therefore stays at its cap while it is timed.
  Keys(d, CURVE_EMISSION, {{6000.0f, 0}}, false);
  Keys(d, CURVE_SPEED_MIN, {{20.0f, 0}}, false);
  Keys(d, CURVE_SPEED_MAX, {{60.0f, 0}}, false);
  Keys(d, CURVE_SPREAD, {{kTwoPi, 0}}, false);
  Keys(d, CURVE_RING_ARC, {{kTwoPi, 0}}, false);
  Keys(d, CURVE_AREA_WIDTH, {{40.0f, 0}}, false);
  Keys(d, CURVE_AREA_HEIGHT, {{10.0f, 0}}, false);
  // Grows from 0.2 at birth to 1.0 at half life and shrinks to 0 at the end.
  Keys(d, CURVE_SIZE, {{0.2f, 0}, {1.0f, 0.5f}, {0.0f, 1}}, true);
  Keys(d, CURVE_SIZE_FACTOR, {{1.0f, 0}}, false);
  Keys(d, CURVE_SPIN, {{0.0f, 0}, {3.0f, 1}}, true);
  Keys(d, CURVE_ALPHA, {{0.0f, 0}, {255.0f, 0.2f}, {0.0f, 1}}, true);
  Keys(d, CURVE_DIRECTION, {{0.0f, 0}, {1.0f, 1}}, true);
  Keys(d, CURVE_SPEED_LIFE, {{0.0f, 0}, {30.0f, 1}}, false);
  Keys(d, CURVE_GRAVITY_LIFE, {{0.0f, 0}, {40.0f, 1}}, false);
  Keys(d, CURVE_RADIAL_LIFE, {{5.0f, 0}, {-5.0f, 1}}, false);
  Keys(d, CURVE_TANGENTIAL_LIFE, {{0.0f, 0}, {10.0f, 1}}, false);
  Keys(d, CURVE_PATH_EXTENT_X, {{100.0f, 0}}, false);
  Keys(d, CURVE_PATH_EXTENT_Y, {{50.0f, 0}}, false);
  Keys(d, CURVE_PATH_SPEED, {{1.0f, 0}}, false);
  // Filled without Keys, because SetColorAt takes a packed colour instead of a plain value. The
  // count and the second key's time then have to be set by hand; the first key's time is left as
  // it is.
  vornEffectCurve& color = d.curves[CURVE_COLOR];
  color.count = 2;
  color.perParticle = 1;
  color.SetColorAt(0, 0x80C0FF);
  color.SetColorAt(1, 0xFFFFFF);
  color.keys[1].time = 1.0f;
  return d;
}

void BM_EffectFrame(benchmark::State& state) {
  c_VORN* engine = AcquireEngine(1);
  vornAnimation anim(nullptr, 1, 0.0f, 0, 0, 16, 16);
  vornParticleEffect effect(nullptr, &anim);
  effect.def = BusyEffect();
  // The definition was assigned straight to def, so the particle storage is sized by hand, before
  // StartAt and the first Update.
  effect.particles.resize(kMaxEffectParticles);
  effect.StartAt(512, 384);
  // Fills the effect before timing. About 100 births a step reach 10,000 in some 100 steps, before
  // the shortest life of 2 seconds (120 steps) ends; the limit of 200 stops the loop if the cap is
  // not reached.
  for (int i = 0; i < 200 && effect.count < kMaxEffectParticles; ++i) effect.Update(1.0f / 60.0f);
  for (auto _ : state) {
    effect.Update(1.0f / 60.0f);
    effect.Render();
  }
  state.counters["live"] = effect.count;
  // Uses the count after the last frame for all iterations, which holds only while the effect
  // stays full. The "live" counter shows whether it did.
  state.SetItemsProcessed(state.iterations() * effect.count);
  engine->Release();
}
BENCHMARK(BM_EffectFrame)->Unit(benchmark::kMicrosecond);

void BM_SystemFrame(benchmark::State& state) {
  c_VORN* engine = AcquireEngine(1);
  // Declared before the system, which is given its address, so that it outlives the system.
  vornSprite sprite(static_cast<vornTexture*>(nullptr), 0, 0, 16, 16);
  vornParticleSystem system(nullptr, &sprite);
  vornParticleParams& p = system.params;
  p.emission = 2000;
  p.lifetime = -1.0f;
  // Lives of 10 to 20 seconds far outlast the one-second warm-up below, so no particle dies while
  // the system fills.
  p.lifeMin = 10.0f;
  p.lifeMax = 20.0f;
  p.spread = 1.0f;
  p.speedMin = 20.0f;
  p.speedMax = 60.0f;
  p.gravityMin = 5.0f;
  p.gravityMax = 10.0f;
  p.radialMin = -3.0f;
  p.radialMax = 3.0f;
  p.tangentialMin = 1.0f;
  p.tangentialMax = 2.0f;
  p.sizeBirth = 1.0f;
  p.sizeDeath = 0.2f;
  p.spinDeath = 2.0f;
  p.colorBirth = {1.0f, 0.8f, 0.6f, 1.0f};
  p.colorDeath = {0.2f, 0.4f, 1.0f, 0.0f};
  system.StartAt(512, 384);
  // At 2,000 births a second a step adds about 33, so 500 are reached after some 15 of the 60
  // steps.
  for (int i = 0; i < 60 && system.count < kMaxSystemParticles; ++i) system.Update(1.0f / 60.0f);
  for (auto _ : state) {
    system.Update(1.0f / 60.0f);
    system.Render();
  }
  state.counters["live"] = system.count;
  state.SetItemsProcessed(state.iterations() * system.count);
  engine->Release();
}
BENCHMARK(BM_SystemFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
