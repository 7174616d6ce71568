/*
 * Runs and draws one particle effect. An update advances the effect's age and its shared curves,
 * moves the emitter along its path, ages and moves the live particles, and last births new ones
 * between the emitter's former and present place. A curve flagged per particle is not run on the
 * effect's clock; the particles step it with cursors of their own. Live particles fill the front
 * of a fixed array, and count says how many. The previous position has to stay old until the
 * births are done.
 */
#include "engine/particles/particle_effect.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/diag_log.h"
#include "engine/draw/animation.h"
#include "engine/particles/emitter_move.h"
#include "engine/particles/file_reader.h"
#include "engine/particles/spline_path.h"
#include "engine/util/engine_override.h"

namespace {

constexpr float kHalfPi = 1.5707964f;

// Curves evaluated over the effect's lifetime, in this order, while their
// per-particle flag is clear.
constexpr int kEffectLevelOrder[] = {21, 20, 26, 25, 27, 30, 28, 29, 31, 24, 23, 22, 19,
                                     4,  3,  1,  0,  7,  6,  12, 15, 14, 10, 9,  18};

// Tries at a birth pixel of an image before the spawn point is used instead.
constexpr int kMaxBirthPixelTries = 1 << 20;
// Mask steps one update may take; a huge path speed cannot hold the frame.
constexpr int kMaxMaskStepsPerUpdate = 1 << 16;

int WholeParticles(float v) {
  if (!(v > -1.0e9f)) return 0;  // also NaN
  if (v > 1.0e9f) return 1000000000;
  return static_cast<int>(v);
}

// Change of a value per unit of normalized time between two keys; a segment
// of no length is passed at the next evaluation instead of dividing by zero.
float Slope(const vornEffectKey& a, const vornEffectKey& b) {
  const float span = b.time - a.time;
  return span != 0.0f ? (b.value - a.value) / span : 0.0f;
}

float Channel(int32_t color, int shift) { return static_cast<float>((static_cast<uint32_t>(color) >> shift) & 0xFFu); }

int32_t TruncateChannel(float v) {
  if (!(v > -2147483520.0f)) return 0;
  if (v > 2147483520.0f) return 2147483520;
  return static_cast<int32_t>(v);
}

void UnitFrom(const vornVec2& from, const vornVec2& to, float* nx, float* ny) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float k = FastInvSqrt(dx * dx + dy * dy);
  *nx = dx * k;
  *ny = dy * k;
}

}  // namespace

// Defaults are set before the file is read, since the reader leaves a field as it was where the
// file ends early. The effect begins stopped: nothing is born until Start sets an age.
vornParticleEffect::vornParticleEffect(const char* file, const vornAnimation* source)
    : m_engine(vornAcquireToolkitEngine()) {
  ClearDefinition();
  SetDefaults();
  LoadDefinition(file);
  if (source) {
    animation = new vornAnimation(*source);
    animation->SetFrame(def.firstFrame);
    animation->quad.blend = def.blend;
  }
  const int capacity = def.maxParticles < kMaxEffectParticles ? def.maxParticles : kMaxEffectParticles;
  particles.resize(capacity > 0 ? static_cast<size_t>(capacity) : 0);
  count = 0;
  emissionRemainder = 0.0f;
  age = -2.0f;
  Reset();
  LoadEmitImage();
  if (def.emitterMode == EMITTER_MASK) {
    LoadMask();
  } else if (def.emitterMode == EMITTER_SPLINE) {
    LoadPath();
  }
}

// Both textures go back through the engine, so they are freed before the engine itself is
// released.
vornParticleEffect::~vornParticleEffect() {
  delete animation;
  FreeEmitImage();
  FreeMask();
  spline.Clear();
  vornReleaseToolkitEngine(m_engine);
}

// ---- definition

void vornParticleEffect::SetDefaults() { SetEffectDefaults(&def); }

void vornParticleEffect::ClearDefinition() {
  for (vornEffectCurve& c : def.curves) {
    c.cursor = 0;
    c.perParticle = 0;
  }
}

bool vornParticleEffect::LoadDefinition(const char* file) {
  vornFileReader reader(file);
  const bool ok = ReadEffectDefinition(reader, &def);
  if (!ok && reader.IsOpen()) vorn::DiagLog("particles: \"%s\" is not an effect file (no PSFV tag)", file);
  reader.Open(nullptr);
  return ok;
}

void vornParticleEffect::ReadCurve(vornFileReader& reader, int version, vornEffectCurve* curve) {
  double scratch[2] = {0.0, 0.0};
  ReadEffectCurve(reader, version, false, scratch, curve);
}

void vornParticleEffect::ReadIntCurve(vornFileReader& reader, int version, vornEffectCurve* curve) {
  double scratch[2] = {0.0, 0.0};
  ReadEffectCurve(reader, version, true, scratch, curve);
}

// Copies the pixels out so that later lookups need no lock. It takes w * h pixels in one run, so
// both callers pass the stored size. On failure out is left empty, which the walker reads as
// having no mask.
bool vornParticleEffect::LockPixels(vornTexture* tex, int w, int h, std::vector<uint32_t>* out) {
  out->clear();
  if (w <= 0 || h <= 0) return false;
  const uint32_t* pixels = m_engine->LockTexture(tex, true, 0, 0, 0, 0);
  if (!pixels) return false;
  out->assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h));
  m_engine->UnlockTexture(tex);
  return true;
}

void vornParticleEffect::LoadEmitImage() {
  FreeEmitImage();
  if (!def.birthImage[0] || !m_engine) return;
  vornTexture* tex = m_engine->LoadTexture(def.birthImage, 0, false);
  if (!tex) {
    vorn::DiagLog("particles: birth image \"%s\" did not load; particles start at the emitter", def.birthImage);
    return;
  }
  birthTexture = tex;
  birthImageWidth = m_engine->GetTextureWidth(tex, true);
  birthImageHeight = m_engine->GetTextureHeight(tex, true);
  birthStoredWidth = m_engine->GetTextureWidth(tex, false);
  birthStoredHeight = m_engine->GetTextureHeight(tex, false);
  LockPixels(tex, birthStoredWidth, birthStoredHeight, &birthPixels);
  birthHasOpaque = false;
  for (uint32_t p : birthPixels) {
    if (p >> 24) {
      birthHasOpaque = true;
      break;
    }
  }
}

void vornParticleEffect::FreeEmitImage() {
  if (birthTexture && m_engine) m_engine->FreeTexture(birthTexture);
  birthTexture = nullptr;
  birthPixels.clear();
  birthImageWidth = birthImageHeight = 0;
  birthStoredWidth = birthStoredHeight = 0;
  birthHasOpaque = false;
}

void vornParticleEffect::LoadMask() {
  if (!def.pathName[0] || def.emitterMode != EMITTER_MASK) {
    FreeMask();
    return;
  }
  FreeMask();
  if (!m_engine) return;
  vornTexture* tex = m_engine->LoadTexture(def.pathName, 0, false);
  if (!tex) {
    vorn::DiagLog("particles: mask \"%s\" did not load; the emitter stays put", def.pathName);
    return;
  }
  walker.texture = tex;
  walker.width = m_engine->GetTextureWidth(tex, false);
  walker.height = m_engine->GetTextureHeight(tex, false);
  LockPixels(tex, walker.width, walker.height, &walker.pixels);
  walker.FindStart();
}

void vornParticleEffect::FreeMask() {
  if (walker.texture && m_engine) m_engine->FreeTexture(walker.texture);
  walker.Clear();
}

void vornParticleEffect::LoadPath() {
  if (!def.pathName[0] || def.emitterMode != EMITTER_SPLINE) {
    spline.Clear();
    return;
  }
  FreeMask();
  vornFileReader reader(def.pathName);
  if (!reader.IsOpen()) return;
  ReadSplinePath(reader, &spline);
  reader.Open(nullptr);
}

// ---- life cycle

void vornParticleEffect::Start() {
  // Age doubles as the state: -2 is stopped, -1 runs without end, and from 0 up it is the time
  // spent in a finite run.
  age = def.lifetime == -1.0f ? -1.0f : 0.0f;
  Reset();
  count = 0;
}

// Without kill, births end but the live particles stay and Update goes on moving them; with it
// they vanish at once and the curves and path parameters return to their start.
void vornParticleEffect::Stop(bool kill) {
  age = -2.0f;
  if (kill) {
    count = 0;
    Reset();
  }
}

// Stopping first matters: at an age of -2 MoveTo puts the previous position at (x, y), so the
// first births are not strewn along the way from the old place.
void vornParticleEffect::StartAt(float x, float y) {
  Stop(false);
  MoveTo(x, y, false);
  Start();
}

void vornParticleEffect::Reset() {
  if (!particles.empty()) std::memset(static_cast<void*>(particles.data()), 0, particles.size() * sizeof particles[0]);
  ResetCurves();
  pathParameter = 0.0f;
  lineOffsetX = lineOffsetY = 0.0f;
  lineDirectionX = lineDirectionY = 1;
  walker.stepX = walker.stepY = 0;
  walker.FindStart();
}

void vornParticleEffect::ResetCurves() {
  for (vornEffectCurve& c : def.curves) {
    c.cursor = 0;
    c.value = c.keys[0].value;
    if (c.count >= 2) c.slope = Slope(c.keys[0], c.keys[1]);
  }
  vornEffectCurve& color = def.curves[CURVE_COLOR];
  const int32_t k0 = color.ColorAt(0);
  color.rgb[0] = Channel(k0, 16);
  color.rgb[1] = Channel(k0, 8);
  color.rgb[2] = Channel(k0, 0);
}

// ---- emitter path

void vornParticleEffect::PathOffset(float x, float y) {
  // Sets the position outright, as the given base point plus the offset the path has reached.
  // StepPath instead works from the position it finds.
  const float ex = def.curves[CURVE_PATH_EXTENT_X].value;
  const float ey = def.curves[CURVE_PATH_EXTENT_Y].value;
  switch (def.emitterMode) {
    case EMITTER_ORBIT:
      position = vornVec2(x + std::cos(pathParameter) * ex, y + std::sin(pathParameter) * ey);
      return;
    case EMITTER_LINE: {
      // Along the line's angle, as the path step moves it.
      const float theta = def.curves[CURVE_LINE_ANGLE].value;
      position = vornVec2(x + lineOffsetX * std::cos(theta), y + lineOffsetY * std::sin(theta));
      return;
    }
    case EMITTER_MASK:
      position = vornVec2(x + static_cast<float>(walker.x - walker.startX), y + static_cast<float>(walker.y - walker.startY));
      return;
    case EMITTER_SPLINE:
      spline.GetPointAt(pathParameter, &lastSplineX, &lastSplineY);
      position = vornVec2(static_cast<float>(x + lastSplineX), static_cast<float>(y + lastSplineY));
      return;
    default:
      position = vornVec2(x, y);
      return;
  }
}

// Moves the position without knowing the base point. Orbit and spline subtract the offset at the
// old parameter and add the one at the new; line and mask add a change alone. For an orbit of
// extent 10 around x = 100, parameter 0 means x = 110: 10 comes off, then 10 times the new cosine
// goes on.
void vornParticleEffect::StepPath(float dt) {
  const float ex = def.curves[CURVE_PATH_EXTENT_X].value;
  const float ey = def.curves[CURVE_PATH_EXTENT_Y].value;
  const float speed = def.curves[CURVE_PATH_SPEED].value;
  switch (def.emitterMode) {
    case EMITTER_ORBIT: {
      position.x -= std::cos(pathParameter) * ex;
      position.y -= std::sin(pathParameter) * ey;
      pathParameter += speed * dt;
      if (pathParameter > kTwoPi) pathParameter -= kTwoPi;
      position.x += std::cos(pathParameter) * ex;
      position.y += std::sin(pathParameter) * ey;
      return;
    }
    case EMITTER_LINE: {
      const float theta = def.curves[CURVE_LINE_ANGLE].value;
      const float s = speed * dt;
      const float dx = s * static_cast<float>(lineDirectionX);
      const float dy = s * static_cast<float>(lineDirectionY);
      // Both offsets are distances along the same line, so both turn back at the X extent. With an
      // extent of 50, an offset of 49 and a step of 3, the 52 is set back to 50 and the direction
      // becomes -1.
      lineOffsetX += dx;
      if (lineOffsetX > ex) {
        lineDirectionX = -1;
        lineOffsetX = ex;
      } else if (-lineOffsetX > ex) {
        lineDirectionX = 1;
        lineOffsetX = -ex;
      }
      lineOffsetY += dy;
      if (lineOffsetY > ex) {
        lineDirectionY = -1;
        lineOffsetY = ex;
      } else if (-lineOffsetY > ex) {
        lineDirectionY = 1;
        lineOffsetY = -ex;
      }
      position.x += dx * std::cos(theta);
      position.y += dy * std::sin(theta);
      return;
    }
    case EMITTER_MASK: {
      pathParameter += speed * dt;
      int steps = 0;
      // The parameter gathers distance in pixels and a walker step uses up 1. From 0.75, an
      // advance of 1.5 gives 2.25: two steps are taken and 0.25 waits for the next update. Without
      // a mask the walker stays and the loop just drains the parameter.
      while (pathParameter >= 1.0f) {
        if (++steps > kMaxMaskStepsPerUpdate) {
          // Past the limit the whole pixels still owed are dropped and the fraction kept;
          // otherwise the backlog would carry over and fill the next update as well.
          pathParameter = std::fmod(pathParameter, 1.0f);
          break;
        }
        const int32_t oldX = walker.x;
        const int32_t oldY = walker.y;
        walker.Step();
        position.x += static_cast<float>(walker.x - oldX);
        position.y += static_cast<float>(walker.y - oldY);
        pathParameter -= 1.0f;
      }
      return;
    }
    case EMITTER_SPLINE: {
      double px, py;
      spline.GetPointAt(pathParameter, &px, &py);
      position.x = static_cast<float>(position.x - px);
      position.y = static_cast<float>(position.y - py);
      pathParameter += speed * dt;
      if (pathParameter > spline.TotalLength()) pathParameter = 0.0f;
      spline.GetPointAt(pathParameter, &lastSplineX, &lastSplineY);
      position.x = static_cast<float>(position.x + lastSplineX);
      position.y = static_cast<float>(position.y + lastSplineY);
      return;
    }
    default:
      return;
  }
}

void vornParticleEffect::MoveTo(float x, float y, bool moveParticles) {
  // The carry measures the move from the old position, which PathOffset overwrites, so it has to
  // come first.
  vornCarryEmitter(x, y, moveParticles, age == -2.0f, position, &previousPosition, particles.data(), count);
  PathOffset(x, y);
}

// ---- curves

void vornParticleEffect::EvaluateEffectCurve(vornEffectCurve& c, float dt) {
  const float life = def.lifetime;
  if (c.count < 2 || c.cursor >= c.count - 1) return;
  // At most one key is passed per call, so after a long frame the cursor catches up over the
  // following updates. Taking the key's own value removes the rounding error that the small
  // additions gather.
  if (age >= c.keys[c.cursor + 1].time * life) {
    ++c.cursor;
    c.value = c.keys[c.cursor].value;
    c.slope = c.cursor + 1 < c.count ? Slope(c.keys[c.cursor], c.keys[c.cursor + 1]) : 0.0f;
  }
  // The slope is per unit of normalized time, hence the division by the lifetime. With keys 10 at
  // 0 and 20 at 0.5 and a lifetime of 4, the slope is 20 and the value gains 5 a second, reaching
  // 20 at age 2.
  if (c.cursor < c.count - 1 && life != 0.0f) c.value += dt * c.slope / life;
}

void vornParticleEffect::EvaluateEffectColor(float dt) {
  vornEffectCurve& c = def.curves[CURVE_COLOR];
  const float life = def.lifetime;
  if (c.count < 2 || c.cursor >= c.count - 1) return;
  if (age >= c.keys[c.cursor + 1].time * life) {
    ++c.cursor;
    const int32_t k = c.ColorAt(c.cursor);
    c.rgb[0] = Channel(k, 16);
    c.rgb[1] = Channel(k, 8);
    c.rgb[2] = Channel(k, 0);
    return;
  }
  const float span = (c.keys[c.cursor + 1].time - c.keys[c.cursor].time) * life;
  if (span == 0.0f) return;
  const int32_t a = c.ColorAt(c.cursor);
  const int32_t b = c.ColorAt(c.cursor + 1);
  for (int i = 0; i < 3; ++i) {
    const int shift = 16 - 8 * i;
    c.rgb[i] += dt * (Channel(b, shift) - Channel(a, shift)) / span;
  }
}

namespace {

// One per-particle step of a float curve; birth, when given, replaces key 0
// as the start of the first segment.
void StepValue(const vornEffectCurve& c, float age, float life, float dt, uint8_t* cursor, float* value,
               const float* birth) {
  const int cur = *cursor;
  if (c.count < 2 || cur >= c.count - 1) return;
  const vornEffectKey& a = c.keys[cur];
  const vornEffectKey& b = c.keys[cur + 1];
  if (b.time * life <= age) {
    *cursor = static_cast<uint8_t>(cur + 1);
    *value = b.value;
    return;
  }
  const float span = life * (b.time - a.time);
  if (span == 0.0f) return;
  // Starting from the drawn birth value brings the particle to key 1 on time. With keys 1 at 0 and
  // 3 at 0.5, a life of 4 and a birth value of 2, it gains (3 - 2) / 2 = 0.5 a second and reaches
  // 3 at age 2.
  const float from = (birth && cur == 0) ? *birth : a.value;
  *value += dt * (b.value - from) / span;
}

}  // namespace

void vornParticleEffect::StepParticle(vornEffectParticle& p, float dt) {
  const vornEffectCurve* cv = def.curves;
  const float age = p.age;
  const float life = p.life;
  if (cv[CURVE_FRAME_RATE].perParticle) {
    StepValue(cv[CURVE_FRAME_RATE], age, life, dt, &p.frameRateCursor, &p.frameRate, nullptr);
  }
  if (cv[CURVE_COLOR].perParticle) {
    const vornEffectCurve& c = cv[CURVE_COLOR];
    const int cur = p.colorCursor;
    if (c.count >= 2 && cur < c.count - 1) {
      const int32_t next = c.ColorAt(cur + 1);
      if (c.keys[cur + 1].time * life <= age) {
        p.colorCursor = static_cast<uint8_t>(cur + 1);
        p.red = Channel(next, 16);
        p.green = Channel(next, 8);
        p.blue = Channel(next, 0);
      } else {
        const float span = life * (c.keys[cur + 1].time - c.keys[cur].time);
        if (span != 0.0f) {
          const int32_t here = c.ColorAt(cur);
          p.red += dt * (Channel(next, 16) - Channel(here, 16)) / span;
          p.green += dt * (Channel(next, 8) - Channel(here, 8)) / span;
          p.blue += dt * (Channel(next, 0) - Channel(here, 0)) / span;
        }
      }
      p.color.r = p.red / 255.0f;
      p.color.g = p.green / 255.0f;
      p.color.b = p.blue / 255.0f;
    }
  }
  if (cv[CURVE_ALPHA].perParticle) {
    StepValue(cv[CURVE_ALPHA], age, life, dt, &p.alphaCursor, &p.alpha, nullptr);
    p.color.a = p.alpha / 255.0f;
  }
  if (cv[CURVE_SPIN].perParticle) StepValue(cv[CURVE_SPIN], age, life, dt, &p.spinCursor, &p.spin, &p.spinBirth);
  if (cv[CURVE_SIZE].perParticle) StepValue(cv[CURVE_SIZE], age, life, dt, &p.sizeCursor, &p.size, &p.sizeBirth);
  if (cv[CURVE_DIRECTION].perParticle) {
    StepValue(cv[CURVE_DIRECTION], age, life, dt, &p.directionCursor, &p.directionOffset, nullptr);
  }
  // These four are stepped whatever their flag says: they are offsets over the particle's life,
  // added to the base values drawn at birth.
  StepValue(cv[CURVE_SPEED_LIFE], age, life, dt, &p.speedCursor, &p.speedValue, nullptr);
  StepValue(cv[CURVE_GRAVITY_LIFE], age, life, dt, &p.gravityCursor, &p.gravityValue, nullptr);
  StepValue(cv[CURVE_RADIAL_LIFE], age, life, dt, &p.radialCursor, &p.radialValue, nullptr);
  StepValue(cv[CURVE_TANGENTIAL_LIFE], age, life, dt, &p.tangentialCursor, &p.tangentialValue, nullptr);

  if (cv[CURVE_FRAME_RATE].perParticle && p.frameRate > 0.0f && animation) {
    // One animation serves the whole effect, so it is rewound to frame 0 and given this particle's
    // age as its timer; the frame it arrives at is kept in the particle, and Render sets it again.
    animation->SetFrame(0);
    animation->secondsPerFrame = 1.0f / p.frameRate;
    animation->frameTimer = p.age;
    animation->Update(m_engine->GetFrameDelta());
    p.frame = animation->currentFrame;
  }
}

// ---- update

void vornParticleEffect::Update(float dt) {
  if (age >= 0.0f) {
    age += dt;
    // A finished run without looping stops before the births below, so this update adds none,
    // while the particles already alive go on.
    if (def.lifetime <= age && !def.loop) age = -2.0f;
  }
  if (age == -2.0f) {
    if (count == 0) return;
  } else {
    for (int id : kEffectLevelOrder) {
      if (!def.curves[id].perParticle) EvaluateEffectCurve(def.curves[id], dt);
    }
    if (!def.curves[CURVE_COLOR].perParticle) EvaluateEffectColor(dt);
  }
  // An endless effect keeps its age of -1.
  if (age >= 0.0f && def.lifetime <= age && def.loop) {
    // Subtracting the lifetime keeps the overshoot: with a lifetime of 2, an age of 2.05 goes on
    // at 0.05, so loops do not lose time.
    age -= def.lifetime;
    ResetCurves();
  }
  StepPath(dt);

  if (!def.curves[CURVE_FRAME_RATE].perParticle && animation) {
    const float rate = def.curves[CURVE_FRAME_RATE].value;
    animation->secondsPerFrame = rate != 0.0f ? 1.0f / rate : std::numeric_limits<float>::infinity();
    animation->Update(dt);
  }

  const bool directionPerParticle = def.curves[CURVE_DIRECTION].perParticle != 0;
  for (int i = 0; i < count;) {
    vornEffectParticle& p = particles[i];
    p.age += dt;
    if (p.life <= p.age && !def.keepParticles) {
      // The last live record fills the gap, which keeps the live ones packed at the front without
      // shifting the rest, at the price of their order.
      --count;
      p = particles[count];
      continue;  // the moved record is processed at this index
    }
    float nx, ny;
    if (directionPerParticle) {
      // Only the speed from the life curve follows the turning direction; the base speed keeps to
      // the direction fixed at birth.
      const float a = p.baseAngle + p.directionOffset;
      p.position.x += dt * (p.direction.x * p.baseSpeed + p.speedValue * std::cos(a));
      p.position.y += dt * (p.direction.y * p.baseSpeed + p.speedValue * std::sin(a));
      UnitFrom(position, p.position, &nx, &ny);
    } else {
      // Here the outward direction is measured before the move, in the branch above after it;
      // sharing one call would change the motion.
      UnitFrom(position, p.position, &nx, &ny);
      p.position.x += dt * p.direction.x * (p.baseSpeed + p.speedValue);
      p.position.y += dt * p.direction.y * (p.baseSpeed + p.speedValue);
    }
    const float radial = p.baseRadial + p.radialValue;
    const float tangential = p.baseTangential + p.tangentialValue;
    const float gravity = p.baseGravity + p.gravityValue;
    // (nx, ny) points outward from the emitter and (-ny, nx) is that turned a quarter. For a
    // particle to the emitter's right, (1, 0), a positive radial value pushes it further right and
    // a positive tangential one pushes it down, as y grows downward. Velocity holds what these
    // forces have built up, apart from the speed applied above.
    p.velocity.x += dt * (radial * nx - tangential * ny);
    p.velocity.y += dt * (tangential * nx + radial * ny + gravity);
    p.position.x += dt * p.velocity.x;
    p.position.y += dt * p.velocity.y;
    StepParticle(p, dt);
    ++i;
  }

  if (age != -2.0f) {
    // The fraction of a birth is carried over, or a low rate would produce none. At 50 a second, a
    // step of 0.015 adds 0.75; with 0.5 left over that makes 1.25, so one is born and 0.25 stays.
    const float v = dt * def.curves[CURVE_EMISSION].value + emissionRemainder;
    const int n = WholeParticles(v);
    emissionRemainder = v - static_cast<float>(n);
    const int limit = def.maxParticles < Capacity() ? def.maxParticles : Capacity();
    // Births that find no room are lost, since the remainder holds just the fraction. They come
    // after the movement loop, so a new particle is first moved and aged in the next update.
    for (int made = 0; made < n && count < limit; ++made) Birth(particles[count++]);
  }
  // Renewed last: done before the births, it would put both ends of the travel in one place and
  // leave no trail.
  previousPosition = position;
}

// The random draws of one birth, in this order: life, two along the travel,
// the spawn shape's own, the base angle, the speed, gravity, radial and
// tangential, size, spin. The steps below keep that order.
void vornParticleEffect::Birth(vornEffectParticle& p) {
  BirthPlace(p);
  BirthMotion(p);
  BirthSizeAndSpin(p);
  BirthColour(p);
}

// Life, frames, and the place: somewhere along the emitter's travel since the
// last frame (so a fast emitter leaves a trail, not clumps), then the spawn
// shape's offset.
void vornParticleEffect::BirthPlace(vornEffectParticle& p) {
  c_VORN* e = m_engine;
  const vornEffectCurve* cv = def.curves;
  p.age = 0.0f;
  p.life = e->RandomFloat(cv[CURVE_LIFE_MIN].value, cv[CURVE_LIFE_MAX].value);
  // The axes draw separately, so a diagonal move spreads births over the rectangle between the two
  // points and not along a straight line.
  p.position.x = previousPosition.x + e->RandomFloat(0.0f, 1.0f) * (position.x - previousPosition.x);
  p.position.y = previousPosition.y + e->RandomFloat(0.0f, 1.0f) * (position.y - previousPosition.y);

  p.frame = 0;
  p.frameRateCursor = 0;
  if (cv[CURVE_FRAME_RATE].perParticle) p.frameRate = cv[CURVE_FRAME_RATE].keys[0].value;

  // The effect file has one pair of area curves for every spawn shape; each
  // shape gives the pair its own meaning.
  switch (def.spawnShape) {
    case SPAWN_RING: BirthOnRing(p); break;
    case SPAWN_RECT: BirthInRect(p); break;
    case SPAWN_IMAGE: BirthOnImage(p); break;
    default: break;
  }
}

// A ring: the width curve is the outer radius and the height curve the inner
// one; the arc curve bounds the angle, in angle steps when the file has them.
void vornParticleEffect::BirthOnRing(vornEffectParticle& p) {
  c_VORN* e = m_engine;
  const vornEffectCurve* cv = def.curves;
  const int steps = def.angleSteps;
  const float arc = cv[CURVE_RING_ARC].value;
  // Dividing by the number of steps leaves out the end of the arc. Four steps over a full turn
  // give 0, 90, 180 and 270 degrees, and 360, which equals 0, is not drawn as well.
  const float angle = steps ? static_cast<float>(e->RandomInt(0, steps - 1)) * arc / static_cast<float>(steps)
                            : e->RandomFloat(0.0f, arc);
  const float inner = cv[CURVE_AREA_HEIGHT].value;
  const float outer = cv[CURVE_AREA_WIDTH].value;
  // The two axes draw their own radius, so a point lies exactly at the drawn angle when inner and
  // outer are equal and may stray from it otherwise.
  p.position.x += std::cos(angle) * e->RandomFloat(inner, outer);
  p.position.y += std::sin(angle) * e->RandomFloat(inner, outer);
}

// A rectangle centred on the emitter: the width and height curves as named.
void vornParticleEffect::BirthInRect(vornEffectParticle& p) {
  c_VORN* e = m_engine;
  const float w = def.curves[CURVE_AREA_WIDTH].value;
  const float h = def.curves[CURVE_AREA_HEIGHT].value;
  p.position.x += e->RandomFloat(-w / 2.0f, w / 2.0f);
  p.position.y += e->RandomFloat(-h / 2.0f, h / 2.0f);
}

// An opaque pixel of the birth image, centred on the emitter: an image has
// no width or height of its own to set, so the width curve scales it and the
// height curve turns it (radians).
void vornParticleEffect::BirthOnImage(vornEffectParticle& p) {
  if (!birthHasOpaque || birthStoredWidth <= 0 || birthStoredHeight <= 0) return;
  c_VORN* e = m_engine;
  for (int tries = 0; tries < kMaxBirthPixelTries; ++tries) {
    const int px = e->RandomInt(0, birthStoredWidth - 1);
    const int py = e->RandomInt(0, birthStoredHeight - 1);
    if (px < 0 || py < 0 || px >= birthStoredWidth || py >= birthStoredHeight) continue;
    // Rows in the copied pixels are as long as the stored width, but the centre below comes from
    // the image width, since storage may be wider: for an image 100 wide stored at 128, pixel 50
    // is the centre.
    const uint32_t pixel = birthPixels[static_cast<size_t>(py) * static_cast<size_t>(birthStoredWidth) + px];
    if (!(pixel >> 24)) continue;
    const float u = static_cast<float>(px - birthImageWidth / 2);
    const float v = static_cast<float>(py - birthImageHeight / 2);
    const float r = def.curves[CURVE_AREA_HEIGHT].value;
    const float s = def.curves[CURVE_AREA_WIDTH].value;
    p.position.x += (std::cos(r) * u - std::sin(r) * v) * s;
    p.position.y += (std::sin(r) * u + std::cos(r) * v) * s;
    return;
  }
}

// Direction, speed and the three forces. The spread is centred on straight up
// (y grows downward); with angle steps it is cut into steps instead, except
// on a ring, whose steps already went into the place.
void vornParticleEffect::BirthMotion(vornEffectParticle& p) {
  c_VORN* e = m_engine;
  const vornEffectCurve* cv = def.curves;
  const int steps = def.angleSteps;
  const float spread = cv[CURVE_SPREAD].value;
  if (steps && def.spawnShape != SPAWN_RING) {
    // Steps count from angle 0, which points right, with no centring: a spread of a full turn in 4
    // steps gives right, down, left and up.
    p.baseAngle = static_cast<float>(e->RandomInt(0, steps - 1)) * spread / static_cast<float>(steps);
  } else {
    p.baseAngle = e->RandomFloat(0.0f, spread) - spread / 2.0f - kHalfPi;
  }
  p.directionCursor = 0;
  // A shared direction curve is read once, at birth; later changes to it reach new particles but
  // not this one.
  p.directionOffset = cv[CURVE_DIRECTION].perParticle ? cv[CURVE_DIRECTION].keys[0].value : cv[CURVE_DIRECTION].value;
  p.direction = vornVec2(std::cos(p.baseAngle + p.directionOffset), std::sin(p.baseAngle + p.directionOffset));

  // Base values drawn once from the min and max curves; the life curves are
  // added on top as the particle ages, from their first key.
  p.baseSpeed = e->RandomFloat(cv[CURVE_SPEED_MIN].value, cv[CURVE_SPEED_MAX].value);
  // Starts at zero because the launch speed is kept apart in direction and baseSpeed; the forces
  // alone feed this.
  p.velocity = vornVec2();
  p.speedValue = cv[CURVE_SPEED_LIFE].keys[0].value;
  p.speedCursor = 0;

  p.baseGravity = e->RandomFloat(cv[CURVE_GRAVITY_MIN].value, cv[CURVE_GRAVITY_MAX].value);
  p.baseRadial = e->RandomFloat(cv[CURVE_RADIAL_MIN].value, cv[CURVE_RADIAL_MAX].value);
  p.baseTangential = e->RandomFloat(cv[CURVE_TANGENTIAL_MIN].value, cv[CURVE_TANGENTIAL_MAX].value);
  p.gravityValue = cv[CURVE_GRAVITY_LIFE].keys[0].value;
  p.radialValue = cv[CURVE_RADIAL_LIFE].keys[0].value;
  p.tangentialValue = cv[CURVE_TANGENTIAL_LIFE].keys[0].value;
  p.gravityCursor = p.radialCursor = p.tangentialCursor = 0;
}

// Size and spin: drawn between the start value and the way toward the next
// key, as far as the variation curve says (0: the start value, 1: anywhere up
// to the next key); one draw also when there is no next key (the range is
// then empty). A per-particle curve starts at its first key, a shared one
// where the effect's own clock has it.
void vornParticleEffect::BirthSizeAndSpin(vornEffectParticle& p) {
  c_VORN* e = m_engine;
  const vornEffectCurve* cv = def.curves;
  auto drawStart = [e](const vornEffectCurve& c, float variation, uint8_t* cursor) {
    float from, to;
    if (c.perParticle) {
      *cursor = 0;
      from = c.keys[0].value;
      to = c.count > 1 ? c.keys[1].value : from;
    } else {
      from = c.value;
      to = c.cursor + 1 < c.count ? c.keys[c.cursor + 1].value : from;
    }
    return e->RandomFloat(from, from + (to - from) * variation);
  };
  // The birth value is kept beside the live one because StepValue starts the first segment from
  // it. With 1 now, 3 at the next key and a variation of 0.5, the draw lies between 1 and 2.
  p.size = p.sizeBirth = drawStart(cv[CURVE_SIZE], cv[CURVE_SIZE_VARIATION].value, &p.sizeCursor);
  p.spin = p.spinBirth = drawStart(cv[CURVE_SPIN], cv[CURVE_SPIN_VARIATION].value, &p.spinCursor);
}

// Colour and alpha: no random draw. The colour curve's keys hold whole
// 0x00RRGGBB colours, not numbers, so a per-particle one starts from its
// first key's channels; a shared one from the effect's current channels,
// truncated to whole steps. Alpha is 0..255.
void vornParticleEffect::BirthColour(vornEffectParticle& p) {
  const vornEffectCurve& color = def.curves[CURVE_COLOR];
  if (color.perParticle) {
    p.colorCursor = 0;
    const int32_t k = color.ColorAt(0);
    p.red = Channel(k, 16);
    p.green = Channel(k, 8);
    p.blue = Channel(k, 0);
    p.color.SetARGB(static_cast<uint32_t>(k) & 0x00FFFFFFu);
  } else {
    p.red = static_cast<float>(TruncateChannel(color.rgb[0]));
    p.green = static_cast<float>(TruncateChannel(color.rgb[1]));
    p.blue = static_cast<float>(TruncateChannel(color.rgb[2]));
    p.color.r = p.red / 255.0f;
    p.color.g = p.green / 255.0f;
    p.color.b = p.blue / 255.0f;
    p.color.a = 0.0f;
  }
  const vornEffectCurve& alpha = def.curves[CURVE_ALPHA];
  if (alpha.perParticle) {
    p.alphaCursor = 0;
    p.alpha = alpha.keys[0].value;
    p.color.a = p.alpha / 255.0f;
  } else {
    // The particle's own alpha field is left alone, as StepParticle reads it just for a
    // per-particle alpha curve.
    p.color.a = alpha.value / 255.0f;
  }
}

void vornParticleEffect::Render() {
  if (!animation) return;
  const bool ownFrames = def.curves[CURVE_FRAME_RATE].perParticle != 0;
  // The size factor is applied at drawing time, so a change in it resizes the particles already
  // alive too.
  const float factor = def.curves[CURVE_SIZE_FACTOR].value;
  for (int i = 0; i < count; ++i) {
    const vornEffectParticle& p = particles[i];
    if (ownFrames) animation->SetFrame(p.frame);
    animation->SetColor(p.color.ToARGB(), -1);
    const float scale = p.size * factor;
    // The angle is spin times age, not a running sum: at spin 2 and age 1.5 it is 3, and a change
    // of spin rescales the whole angle.
    animation->DrawTransformed(p.position.x, p.position.y, p.spin * p.age, scale, scale);
  }
}
