/*
 * Runs a fixed pool of particles whose live records are packed at the front, in indices 0 to count
 * - 1. Update ages the emitter, then moves or removes the live particles, then adds new ones, so a
 * newborn first moves in the following update. MakeParticle draws the birth values and turns each
 * birth and death pair into a constant rate that Update integrates. The value of age steers
 * emission: -2 blocks it, while -1 lets it run without a time limit.
 */
#include "engine/particles/particle_system.h"

#include <cmath>
#include <cstring>

#include "engine/core/diag_log.h"
#include "engine/draw/sprite.h"
#include "engine/particles/emitter_move.h"
#include "engine/util/engine_override.h"

namespace {

constexpr float kHalfPi = 1.5707964f;

// The whole particles of an emission value, truncated toward zero; bounded
// so that any float converts.
int WholeParticles(float v) {
  // Written as a negated comparison because every comparison with NaN is false.
  if (!(v > -1.0e9f)) return 0;  // also NaN
  if (v > 1.0e9f) return 1000000000;
  return static_cast<int>(v);
}

// Change per second that reaches the death value at the terminal age; a life
// of 0 dies in the next update before any rate is used.
float RateTo(float target, float start, float life) { return life != 0.0f ? (target - start) / life : 0.0f; }

uint32_t AlphaByte(float alpha) {
  float s = alpha * 255.0f;
  if (!(s == s)) return 0;
  // The limits are the largest floats below 2^31 in magnitude, which keeps the integer conversion
  // defined.
  if (s > 2147483520.0f) s = 2147483520.0f;
  if (s < -2147483520.0f) s = -2147483520.0f;
  return static_cast<uint32_t>(static_cast<int64_t>(s));
}

}  // namespace

vornParticleSystem::vornParticleSystem(const char* file, vornSprite* sprite) : m_engine(vornAcquireToolkitEngine()) {
  std::memset(static_cast<void*>(particles), 0, sizeof particles);
  if (m_engine && file) {
    int size = 0;
    char* data = m_engine->ReadPackFile(file, &size);
    if (data) {
      if (!ReadParticleParams(reinterpret_cast<const uint8_t*>(data), size > 0 ? static_cast<size_t>(size) : 0,
                              &params))
        vorn::DiagLog("particles: \"%s\" is shorter than a particle file (%d of %zu bytes); defaults kept", file, size,
                      kParticleParamsSize);
      m_engine->FreePackFile(data);
    } else {
      vorn::DiagLog("particles: \"%s\" is in no pack; defaults kept", file);
    }
  }
  // Set last, since the block read from the file never supplies a sprite, and set whether or not
  // the read succeeded.
  params.sprite = sprite;
}

vornParticleSystem::~vornParticleSystem() { vornReleaseToolkitEngine(m_engine); }

// An age of -1 skips the ageing step in Update but still passes its emission test. With a lifetime
// of 0 the first update with a non-negative dt stops the emitter before anything is born.
void vornParticleSystem::Start() { age = params.lifetime == -1.0f ? -1.0f : 0.0f; }

// Without kill the live particles go on moving and being drawn until their own terminal age.
void vornParticleSystem::Stop(bool kill) {
  age = -2.0f;
  if (kill) count = 0;
}

void vornParticleSystem::StartAt(float x, float y) {
  // Must precede MoveTo, which derives its stopped flag from age being -2.
  Stop(false);
  MoveTo(x, y, false);
  Start();
}

void vornParticleSystem::MoveTo(float x, float y, bool moveParticles) {
  // The helper needs the old position, so the new one is stored only afterwards.
  vornCarryEmitter(x, y, moveParticles, age == -2.0f, position, &previousPosition, particles, count);
  position = vornVec2(x, y);
}

void vornParticleSystem::Update(float dt) {
  if (age >= 0.0f) {
    age += dt;
    // Expiry comes before emission, so the update that reaches the lifetime emits nothing.
    if (params.lifetime <= age) age = -2.0f;
  }

  for (int i = 0; i < count;) {
    vornParticle& p = particles[i];
    p.age += dt;
    if (p.terminalAge <= p.age) {
      --count;
      // Removal copies the last live record into the gap, which keeps the pool packed but does not
      // preserve drawing order.
      p = particles[count];
      continue;  // the moved record is processed at this index
    }
    const float dx = p.position.x - position.x;
    const float dy = p.position.y - position.y;
    // (nx, ny) points from the emitter to the particle. Radial acceleration acts along it and
    // tangential acceleration along (-ny, nx): for a particle at +x from the emitter, radial
    // changes the x velocity and tangential the y velocity.
    const float k = FastInvSqrt(dx * dx + dy * dy);
    const float nx = dx * k;
    const float ny = dy * k;
    p.velocity.x += (p.radial * nx - p.tangential * ny) * dt;
    p.velocity.y += (p.radial * ny + p.tangential * nx) * dt;
    p.velocity.y += p.gravity * dt;
    // Uses the velocity just updated, so this step's accelerations already affect the position.
    p.position.x += p.velocity.x * dt;
    p.position.y += p.velocity.y * dt;
    p.spin += p.spinRate * dt;
    p.size += p.sizeRate * dt;
    p.color.r += p.colorRate.r * dt;
    p.color.g += p.colorRate.g * dt;
    p.color.b += p.colorRate.b * dt;
    p.color.a += p.colorRate.a * dt;
    ++i;
  }

  if (age != -2.0f) {
    const float v = dt * static_cast<float>(params.emission) + emissionRemainder;
    const int n = WholeParticles(v);
    // Carries the fraction so that low rates are not lost: at 100 per second and dt 0.016, v is
    // 1.6, giving one particle and 0.6 left; the next update has 2.2 and gives two. Births refused
    // because the pool is full are dropped, not carried.
    emissionRemainder = v - static_cast<float>(n);
    for (int made = 0; made < n && count < kMaxSystemParticles; ++made) MakeParticle(particles[count++]);
  }
  // Must follow the births, which are spread between the previous and the current position.
  previousPosition = position;
}

// Fifteen random draws, always in this order.
void vornParticleSystem::MakeParticle(vornParticle& p) {
  c_VORN* e = m_engine;
  const vornParticleParams& q = params;
  p.age = 0.0f;
  p.terminalAge = e->RandomFloat(q.lifeMin, q.lifeMax);
  // One t serves both axes, so births lie on the straight line the emitter travelled, before the
  // jitter of up to 2 units.
  const float t = e->RandomFloat(0.0f, 1.0f);
  p.position.x = previousPosition.x + (position.x - previousPosition.x) * t;
  p.position.y = previousPosition.y + (position.y - previousPosition.y) * t;
  p.position.x += e->RandomFloat(-2.0f, 2.0f);
  p.position.y += e->RandomFloat(-2.0f, 2.0f);

  // Direction 0 points toward negative y. The spread is centred on the direction: a spread of 1
  // gives offsets from -0.5 to 0.5.
  float angle = q.direction - kHalfPi + e->RandomFloat(0.0f, q.spread) - q.spread * 0.5f;
  if (q.relative) {
    const vornVec2 back(previousPosition.x - position.x, previousPosition.y - position.y);
    // The added quarter turn cancels the one subtracted above, so direction is now measured from
    // the line back to the previous position.
    angle += back.Angle() + kHalfPi;
  }
  const float speed = e->RandomFloat(q.speedMin, q.speedMax);
  p.velocity.x = std::cos(angle) * speed;
  p.velocity.y = std::sin(angle) * speed;

  p.gravity = e->RandomFloat(q.gravityMin, q.gravityMax);
  p.radial = e->RandomFloat(q.radialMin, q.radialMax);
  p.tangential = e->RandomFloat(q.tangentialMin, q.tangentialMax);

  const float life = p.terminalAge;
  // Variation moves the far end of the birth range toward the death value. With birth 10, death 20
  // and variation 0.5 the size starts between 10 and 15; a start of 12 and a life of 2 then give a
  // rate of 4 per second.
  p.size = e->RandomFloat(q.sizeBirth, q.sizeBirth + (q.sizeDeath - q.sizeBirth) * q.sizeVariation);
  p.sizeRate = RateTo(q.sizeDeath, p.size, life);
  p.spin = e->RandomFloat(q.spinBirth, q.spinBirth + (q.spinDeath - q.spinBirth) * q.spinVariation);
  p.spinRate = RateTo(q.spinDeath, p.spin, life);

  const vornColor& c0 = q.colorBirth;
  const vornColor& c1 = q.colorDeath;
  p.color.r = e->RandomFloat(c0.r, c0.r + (c1.r - c0.r) * q.colorVariation);
  p.color.g = e->RandomFloat(c0.g, c0.g + (c1.g - c0.g) * q.colorVariation);
  p.color.b = e->RandomFloat(c0.b, c0.b + (c1.b - c0.b) * q.colorVariation);
  p.color.a = e->RandomFloat(c0.a, c0.a + (c1.a - c0.a) * q.alphaVariation);
  p.colorRate.r = RateTo(c1.r, p.color.r, life);
  p.colorRate.g = RateTo(c1.g, p.color.g, life);
  p.colorRate.b = RateTo(c1.b, p.color.b, life);
  p.colorRate.a = RateTo(c1.a, p.color.a, life);
}

void vornParticleSystem::Render() {
  vornSprite* sprite = params.sprite;
  if (!sprite) return;
  // Saved before the loop recolours the shared sprite, and put back after it.
  const uint32_t remembered = sprite->quad.v[0].color;
  const bool keepSpriteColor = params.colorBirth.r < 0.0f;
  for (int i = 0; i < count; ++i) {
    const vornParticle& p = particles[i];
    const uint32_t color = keepSpriteColor ? (remembered & 0x00FFFFFFu) | (AlphaByte(p.color.a) << 24) : p.color.ToARGB();
    sprite->SetColor(color, -1);
    sprite->DrawTransformed(p.position.x, p.position.y, p.spin * p.age, p.size, p.size);
  }
  sprite->SetColor(remembered, -1);
}
