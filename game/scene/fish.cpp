/*
 * Moves, steers and draws the fish. Each Update swims along direction, bends direction toward
 * heading, keeps the fish within the scene volume and then walks the scene list, where obstacles,
 * the heroine and other fish change heading or speed through MeetHeroine and MeetFish. Steering
 * code therefore writes heading and normalizes it, while direction follows over later frames.
 * Project refreshes depthScale during Render, and the next Update uses that value to measure
 * neighbours.
 */
#include "game/scene/fish.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/diag_log.h"
#include "engine/draw/raw_device.h"
#include "engine/draw/sprite.h"
#include "engine/model/transform.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr int kKeyW = 87;

// Two objects meet when they are this close in depth and the fish is inside
// the other's box (the box's height is compared with the fish's height).
bool InsideBox(float x, float y, float z, const vornVec3& p, const vornVec3& b, float top) {
  // Both limits are strict: depths 300 and 315 meet, 300 and 320 do not. In b, x and y are the
  // left and right edges; the caller works out top.
  return std::fabs(z - p.z) < 20.0f && b.x < x && x < b.y && top > y;
}

}  // namespace

FishBase::FishBase(const char* modelFile, const Kind& kind) : AquaObj(AQUA_FISH), model(new vbmModel), m_kind(kind) {
  // A failed load is only logged. The model object still exists, so the later calls on it need no
  // null check.
  if (!modelFile || !model->Load(modelFile))
    vorn::DiagLog("fish: model '%s' did not load; the fish has no mesh", modelFile ? modelFile : "");
  // Separate statements keep the generator's draws in this order.
  animTime = m_engine ? m_engine->RandomFloat(0.0f, static_cast<float>(model->GetFrameCount())) : 0.0f;
  vornTransform identity;
  // Kept so that DrawModel can put the device's world matrix back after each fish.
  std::copy_n(identity.GetMatrix().data(), 16, m_identity);
  if (m_engine) {
    x = m_engine->RandomFloat(kind.xMin, kind.xMax);
    y = m_engine->RandomFloat(0.0f, 400.0f);
    z = m_engine->RandomFloat(4.0f, 600.0f);
    speed = m_engine->RandomFloat(0.1f, kind.speedMax);
  }
  if (g_resMgr) {
    shadow = g_resMgr->GetSprite("fish_shadow");
    if (!shadow) vorn::DiagLog("fish: no sprite 'fish_shadow'; the fish casts no shadow");
  }
  // The scene updates a new object before it first draws it, and the update
  // measures neighbours by the depth scale.
  ProjectDepth(y, z, &depthScale);
}

FishBase::~FishBase() { delete model; }

vornVec3& FishBase::GetPosition(vornVec3& out) {
  out = vornVec3(x, y, z);
  return out;
}

float FishBase::Project() { return ProjectDepth(y, z, &depthScale); }

void FishBase::Update(float dt, AquaList& scene) {
  animTime += model->GetFPS() * dt * speed * m_kind.animRate;
  // Time restarts at 0 and the excess is dropped. With a frame count of 0 the limit is -1, so the
  // time is held at 0.
  if (animTime > static_cast<float>(model->GetFrameCount() - 1)) animTime = 0.0f;

  // A speed of 0.5 along a direction of length 1 covers 50 units per second.
  const float k = dt * speed * 100.0f;
  x += direction.x * k;
  y += direction.y * k;
  z += direction.z * k;

  // The share taken per frame itself grows: at dt = 0.02 direction closes 2 percent of the gap,
  // then 4 percent, so a turn starts softly. After about a second it follows heading directly.
  if (turnBlend < 1.0f) turnBlend += dt;
  direction.x += (heading.x - direction.x) * turnBlend;
  direction.y += (heading.y - direction.y) * turnBlend;
  direction.z += (heading.z - direction.z) * turnBlend;

  headingTimer -= dt;
  // The timer starts at 0, so the first Update with a positive dt already picks a heading.
  if (headingTimer < 0.0f && m_engine) {
    const float hx = m_engine->RandomFloat(-0.4f, 0.4f);
    const float hy = m_engine->RandomFloat(-0.2f, 0.2f);
    const float hz = m_engine->RandomFloat(-0.4f, 0.4f);
    heading.x += hx;
    // The clamp comes before normalizing and keeps the fish swimming mostly level.
    heading.y = std::clamp(heading.y + hy, -0.2f, 0.2f);
    heading.z += hz;
    NormalizeHeading();
    headingTimer = m_engine->RandomFloat(0.5f, 2.0f);
    turnBlend = 0.0f;
    speed = std::clamp(speed + m_engine->RandomFloat(-0.05f, 0.05f), 0.1f, 1.5f);
  }

  bool wrapped = false;
  // The fish reappears exactly on the opposite limit. The tests are strict, so it does not wrap
  // straight back, and it goes on in the same direction.
  if (x < -32.0f) {
    x = 1056.0f;
    wrapped = true;
  } else if (x > 1056.0f) {
    x = -32.0f;
    wrapped = true;
  }
  if (wrapped && m_engine) speed = m_engine->RandomFloat(0.1f, m_kind.speedMax);

  // The fish turns back gradually; only the near depth is a hard stop.
  if (y < 32.0f) {
    heading.y += 0.01f;
    NormalizeHeading();
  }
  if (y > 400.0f) {
    heading.y -= 0.01f;
    NormalizeHeading();
  }
  if (z < 4.0f) {
    heading.z += 0.01f;
    z = 4.0f;
    NormalizeHeading();
  }
  if (z > 600.0f) {
    heading.z -= 0.01f;
    NormalizeHeading();
  }

  swayPhase += dt * speed * 30.0f;

  for (int i = 0; i < scene.Count(); ++i) {
    AquaObj* other = scene[i];
    if (!other || other == this) continue;
    const int32_t type = other->GetType();
    vornVec3 p, b;
    // The solid mark is tested as a bit, so it can be combined with other type bits; the heroine
    // and fish types must match exactly.
    if (type & AQUA_SOLID) {
      other->GetPosition(p);
      other->GetBounds(b);
      if (InsideBox(x, y, z, p, b, p.y - b.z)) {
        // Back out of the obstacle's depth and veer off.
        z -= direction.z * speed * dt * 100.0f;
        heading.x -= 0.03f;
        NormalizeHeading();
      }
    } else if (type == AQUA_HEROINE) {
      other->GetPosition(p);
      other->GetBounds(b);
      MeetHeroine(p, b);
    } else if (type == AQUA_FISH) {
      // Every fish does this in its own Update and changes only its own heading, so a pair is
      // handled from both sides.
      MeetFish(other->GetPosition(p));
    }
  }
  AfterUpdate();
}

void FishBase::Render() { DrawModel(x, Project()); }

void FishBase::DrawModel(float px, float row) {
  if (!m_engine) return;
  // The view reset flushes what was batched before under the old world; the
  // second one flushes the model while its world is still set.
  m_engine->SetViewTransform(0, 0, 0, 0, 0, 0, 0);
  vornTransform world;
  // A direction of (1, 0, 0) gives a first angle of 0 and a third of pi; (0, 0, 1) turns the first
  // to minus half pi. The sway stays within 0.1 either way.
  world.SetRotation(-std::atan2(direction.z, direction.x), 0.1f * std::sin(swayPhase), std::atan(-direction.y) + kPi);
  world.SetScale(2.0f * depthScale, 2.0f * depthScale, 2.0f * depthScale);
  world.SetTranslation(px, row, z + 64.0f);
  vornRawDevice* device = m_engine->GetD3DDevice();
  if (device) device->SetWorldTransform(world.GetMatrix().data());
  m_engine->SetDepthTest(true);
  model->Render(animTime);
  m_engine->SetViewTransform(0, 0, 0, 0, 0, 0, 0);
  // The world matrix was set directly on the device, so it must be put back here, or later drawing
  // would use this fish's transform. Depth testing is switched off again for the same reason.
  if (device) device->SetWorldTransform(m_identity);
  m_engine->SetDepthTest(false);
}

void FishBase::RenderShadow() {
  if (!shadow) return;
  float s = 0.0f;
  const float floor = ProjectDepth(0.0f, z, &s);
  const float row = ProjectDepth(y, z);
  // A fish below the floor casts the floor's shadow, not a brighter one.
  const float h = std::clamp(std::min(floor - row, 150.0f) / 150.0f, 0.0f, 1.0f);
  const float d = std::min(z / 700.0f, 1.0f);
  const float b = m_kind.shadowAlpha;
  const float m = std::trunc(b - h * b);
  const int alpha = std::clamp(static_cast<int>(m - d * m), 0, 255);
  shadow->SetColor(static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu, -1);
  const float scale = s * m_kind.shadowScale;
  shadow->DrawTransformed(x, floor, 0.0f, scale, scale);
}

// --- FishObj ---

FishObj::FishObj(const char* modelFile)
    : FishBase(modelFile, Kind{0.0f, 1024.0f, 0.5f, 1.0f, 111.0f, 1.0f / 1.5f}) {}

void FishObj::Flee() {
  if (!m_engine) return;
  // The side is replaced outright while height and depth are added to. turnBlend is left as it is,
  // so a fish that has finished its last turn darts off on the next Update.
  heading.x = x < 512.0f ? m_engine->RandomFloat(-0.1f, -0.9f) : m_engine->RandomFloat(0.1f, 0.9f);
  const float hy = m_engine->RandomFloat(-0.9f, 0.9f);
  const float hz = m_engine->RandomFloat(-0.9f, 0.9f);
  heading.y = std::clamp(heading.y + hy, -0.3f, 0.3f);
  heading.z += hz;
  // Nothing caps the burst here; the next heading choice in Update brings speed back to at most
  // 1.5.
  speed += m_engine->RandomFloat(0.15f, 0.5f);
  NormalizeHeading();
}

void FishObj::MeetFish(const vornVec3& p) {
  // Only the other fish's position is known, so this fish's own scale stands for both radii.
  const float r = depthScale * 32.0f;
  if (!SpheresOverlap(x, y, z, r, p.x, p.y, p.z, r)) return;
  // Steers away on each axis: at x = 100 with a neighbour at 120, heading.x drops by 0.05.
  heading.z += p.z > z ? -0.05f : 0.05f;
  heading.x += x < p.x ? -0.05f : 0.05f;
  NormalizeHeading();
}

void FishObj::MeetHeroine(const vornVec3& p, const vornVec3& b) {
  if (InsideBox(x, y, z, p, b, b.z)) Flee();
}

void FishObj::AfterUpdate() {
  if (m_engine && m_engine->WasKeyPressed(kKeyW)) Flee();
}

// --- SmallFishObj ---

SmallFishObj::SmallFishObj(const char* modelFile)
    : FishBase(modelFile, Kind{-30.0f, 0.0f, 1.0f, 3.0f, 79.0f, 0.3f}) {
  if (m_engine) sizeFactor = m_engine->RandomFloat(0.8f, 1.2f);
  // The base constructor measured depthScale without sizeFactor, so it is taken again once the
  // factor is drawn.
  Project();
}

float SmallFishObj::Project() {
  const float row = FishBase::Project();
  // The base call writes depthScale afresh each time, so the factor does not pile up over frames.
  depthScale *= sizeFactor;
  return row;
}

void SmallFishObj::MeetFish(const vornVec3& p) {
  // The near test must come first, since a close pair would pass the wide one too. At scale 0.5
  // the radii are 10 and 110, so fish part within 20 units and gather within 220. The push is ten
  // times the pull sideways and in depth, which keeps the school from collapsing.
  if (SpheresOverlap(x, y, z, depthScale * 20.0f, p.x, p.y, p.z, depthScale * 20.0f)) {
    heading.z += z < p.z ? -0.03f : 0.03f;
    heading.x += x < p.x ? -0.03f : 0.03f;
    NormalizeHeading();
  } else if (SpheresOverlap(x, y, z, depthScale * 220.0f, p.x, p.y, p.z, depthScale * 220.0f)) {
    // Within the school's reach: drift toward the neighbour.
    heading.x += p.x > x ? 0.003f : -0.003f;
    heading.y += y < p.y ? 0.00001f : -0.00001f;
    heading.z += z < p.z ? 0.003f : -0.003f;
    NormalizeHeading();
  }
}
