/*
 * Moves and draws the aquarium heroine as a state machine. Each Update first lets go of a pearl
 * the scene no longer holds, then looks for a resting one if none is claimed, and last runs the
 * step of the current state. Swimming eases her between two points; a claimed pearl takes her
 * through entering, grabbing and leaving, where she drags it to the opposite exit and marks it
 * dead. Two pointers refer to the one pearl and are set and cleared together.
 */
#include "game/scene/heroine.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/anim_vaf.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/gui_windows.h"
#include "game/profile/profile_files.h"
#include "game/scene/pearl_fetch.h"

namespace {

constexpr float kDegToRad = 0.0174533f;
constexpr float kLeftExitX = -800.0f;
constexpr float kRightExitX = 1824.0f;
constexpr float kExitRow = 512.0f;
// The enter animation shows one frame per 20 pixels of the last 680; its
// frame 34 is the reach that starts the grab.
constexpr float kEnterRange = 680.0f;
constexpr int kGrabFrame = 34;

float Distance3(const vornVec3& a, const vornVec3& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void PlayOnce(c_VORN* engine, const char* file) {
  if (engine) engine->PlayStreamOnce(file, g_profile.soundVolume);
}

}  // namespace

LorvaneObj::LorvaneObj(float x, float height, float depth, float scale) : AquaObj(AQUA_HEROINE) {
  if (g_resMgr) {
    m_swim = g_resMgr->GetVAF("irvia0");
    m_enter = g_resMgr->GetVAF("irvia1");
    m_grab = g_resMgr->GetVAF("irvia2");
    m_leave = g_resMgr->GetVAF("irvia3");
    m_shadow = g_resMgr->GetSprite("fish_shadow");
  }
  // A missing animation stays null and is skipped here and at each later use; the states still run
  // their course without it.
  for (vornAnimVAF* a : {m_swim, m_enter, m_grab, m_leave}) {
    if (!a) continue;
    a->Play();
    a->SetColor(0xFFFFFFFFu, -1);
  }
  if (m_swim) {
    m_baseHotX = m_swim->baseHotX;
    m_baseHotY = m_swim->baseHotY;
  }
  // Has to come before the trail point, which starts from m_current.
  SetPosition(x, height, depth);
  m_trail = vornVec2(m_current.x, m_current.y);
  m_baseScale = m_drawnScale = scale;
}

// The y kept is the projected screen row, not the height, so all later moves work in screen
// pixels.
void LorvaneObj::SetPosition(float x, float height, float depth) {
  m_current = vornVec3(x, ProjectDepth(height, depth), depth);
  m_start = m_target = m_current;
}

// The start is where she is now, even halfway through another swim, so the easing begins slowly
// again without a jump.
void LorvaneObj::SwimTo(float x, float height, float depth) {
  m_start = m_current;
  m_target = vornVec3(x, ProjectDepth(height, depth), depth);
  m_state = kSwimming;
}

bool LorvaneObj::IsFarFromTarget() const { return Distance3(m_current, m_target) > 40.0f; }

// Compares addresses and never looks into m_fetched, so it can be asked after the scene has
// deleted the object.
bool LorvaneObj::StillInScene(const AquaList& scene) const {
  for (int i = 0; i < scene.Count(); ++i)
    if (scene[i] == m_fetched) return true;
  return false;
}

// Claims the first match from the end of the list. It runs while she swims as well as while she is
// away, so a pearl coming to rest cuts a swim short.
void LorvaneObj::FindWaitingPearl(AquaList& scene) {
  // Every object, the farthest too; a chest shares the pearl's type code, so
  // only the class tells a pearl.
  for (int i = scene.Count() - 1; i >= 0; --i) {
    AquaObj* o = scene[i];
    if (!o || o == this || o->GetType() != AQUA_TREASURE || o->IsDead()) continue;
    auto* pearl = dynamic_cast<FetchablePearl*>(o);
    if (!pearl || !pearl->IsWaiting()) continue;
    m_fetched = o;
    m_pearl = pearl;
    StartEntry();
    return;
  }
}

void LorvaneObj::StartEntry() {
  m_state = kEntering;
  vornVec3 p;
  m_fetched->GetPosition(p);
  // The slightly smaller depth puts her just in front of the pearl.
  m_current = vornVec3(m_side ? kRightExitX : kLeftExitX, kExitRow, p.z - 0.001f);
  for (vornAnimVAF* a : {m_enter, m_grab, m_leave})
    if (a) a->SetFlip(m_side, false, true);
  // Flipped only after the start point and the mirroring have used the old value; the hand, the
  // tilt and the exit read the new one. False starts her at -800, then turns true, so she leaves
  // at 1824.
  m_side = !m_side;
  m_baseScale = 1.1f;
  PlayOnce(m_engine, "4.ogg");
}

void LorvaneObj::Update(float dt, AquaList& scene) {
  // The scene may have dropped the pearl she was after.
  if (m_fetched && !StillInScene(scene)) {
    // Both pointers go before a state step could follow them to a deleted pearl. Only a fetch ends
    // here; a swim goes on.
    m_fetched = nullptr;
    m_pearl = nullptr;
    if (m_state >= kEntering) m_state = kAway;
  }
  if (!m_fetched) FindWaitingPearl(scene);
  switch (m_state) {
    case kSwimming: UpdateSwim(dt); break;
    case kEntering: UpdateEnter(dt); break;
    case kGrabbing: UpdateGrab(dt); break;
    case kLeaving: UpdateLeave(dt); break;
    default: break;
  }
}

void LorvaneObj::UpdateSwim(float dt) {
  m_phase += dt * 4.0f;
  // Ignored while the name entry is open, where M may be a letter of the name.
  if (m_engine && m_engine->WasKeyPressed('M') && !NameEntryOpen()) {
    // Drawn in this order: depth, height, x.
    const float depth = m_engine->RandomFloat(0.0f, 1024.0f);
    const float height = m_engine->RandomFloat(0.0f, 30.0f);
    const float x = m_engine->RandomFloat(0.0f, 1024.0f);
    SwimTo(x, height, depth);
  }
  const float dTarget = Distance3(m_current, m_target);
  const float dStart = Distance3(m_current, m_start);
  if (dTarget > 1.0f) {
    // Slow away from the start, cruising, slow again near the target.
    const float m = std::min(std::min(dTarget, dStart) + 1.0f, 60.0f);
    // The 1 added above gets her off the start, where dStart is 0. At 300 from both ends m is
    // capped at 60; with an ease of 0.015 and a dt of 1/60 s, k is 0.015 and she moves 4.5 of the
    // 300.
    const float k = m * dt * m_ease;
    m_current.x += k * (m_target.x - m_current.x);
    m_current.y += k * (m_target.y - m_current.y);
    m_current.z += k * (m_target.z - m_current.z);
  }
  // The trail's x lags behind hers while its row is put back to 0 each frame. The tilt is the
  // angle from her to that point, so she leans while moving sideways and straightens as the trail
  // catches up.
  const float d = m_trail.DistanceTo(m_current.x, m_current.y);
  const float a = m_trail.AngleTo(m_current.x, m_current.y) * kDegToRad;
  m_trail.x += -std::sin(a) * d * dt;
  m_trail.y += -std::cos(a) * d * dt;
  m_trail.y = 0.0f;
  m_tilt = vornVec2(m_current.x, m_current.y).AngleTo(m_trail.x, 0.0f) * kDegToRad;
  if (m_swim) m_swim->Update(dt);
}

// She covers 600 pixels a second until 100 away, then slows in proportion. The frame, the grab and
// the tilt all use d, the distance before this frame's move.
void LorvaneObj::UpdateEnter(float dt) {
  vornVec3 p;
  m_fetched->GetPosition(p);
  vornVec2 me(m_current.x, m_current.y);
  const float d = me.DistanceTo(p.x, p.y);
  me.MoveToward(std::min(d, 100.0f) * dt * 6.0f, p.x, p.y);
  m_current.x = me.x;
  m_current.y = me.y;
  // At 340 away this gives frame 18, at 20 frame 34.
  if (m_enter) m_enter->SetFrame(d < kEnterRange ? static_cast<int>(35.0f - d / 20.0f) : 0);
  // A long frame may carry her from beyond 20 straight onto the pearl, where
  // the frame number wraps past 34: the distance alone starts the grab too.
  if (d <= 20.0f || (m_enter && m_enter->currentFrame == kGrabFrame)) {
    m_state = kGrabbing;
    if (m_grab) m_grab->Play();
    PlayOnce(m_engine, "3.ogg");
  }
  // About 60 degrees while far, 30 at 340 away and almost none at the grab, which is drawn without
  // tilt.
  m_tilt = std::min(d / kEnterRange, 1.0f) * 1.0471976f * (m_side ? 1.0f : -1.0f);
  if (m_enter) m_enter->Update(dt);
}

// 34 pixels ahead of her in the direction she travels.
vornVec2 LorvaneObj::HandPoint() const {
  return vornVec2(m_side ? m_current.x + 34.0f : m_current.x - 34.0f, m_current.y);
}

void LorvaneObj::PullPearl(float fraction) {
  vornVec3 p;
  m_fetched->GetPosition(p);
  const vornVec2 hand = HandPoint();
  vornVec2 q(p.x, p.y);
  q.MoveToward(q.DistanceTo(hand.x, hand.y) * fraction, hand.x, hand.y);
  m_pearl->MoveTo(q.x, q.y);
}

void LorvaneObj::UpdateGrab(float dt) {
  if (m_grab) m_grab->Update(dt);
  // A missing grab animation counts as finished, so the fetch cannot hang here.
  if (!m_grab || !m_grab->playing) {
    // While leaving this is a speed factor; it grows by a share of itself, so it must start above
    // 0.
    m_phase = 1.0f;
    m_state = kLeaving;
    if (m_leave) m_leave->Play();
    PlayOnce(m_engine, "5.ogg");
  }
  if (m_grab && m_grab->currentFrame > kGrabFrame) PullPearl(dt * 16.0f);
}

// The step starts at 80 pixels a second and grows about 2.7 times each second, so the 1312 pixels
// from x 512 to 1824 take nearly 3 s. The pearl is pulled before she moves and so trails her
// slightly.
void LorvaneObj::UpdateLeave(float dt) {
  PullPearl(dt * 60.0f);
  const float exitX = m_side ? kRightExitX : kLeftExitX;
  vornVec2 me(m_current.x, m_current.y);
  const float e = me.DistanceTo(exitX, kExitRow);
  me.MoveToward(m_phase * dt * 80.0f, exitX, kExitRow);
  m_current.x = me.x;
  m_current.y = me.y;
  m_phase += m_phase * dt;
  if (e < 20.0f) {
    // The scene owns the pearl, so it is only marked dead. With the pointers cleared the next
    // Update can claim another.
    m_pearl->SetDead();
    m_phase = 0.0f;
    m_fetched = nullptr;
    m_pearl = nullptr;
    m_state = kAway;
  }
  if (m_leave) m_leave->Update(dt);
}

void LorvaneObj::Render() {
  float depthScale = 1.0f;
  // Only the scale is wanted; the returned row is ignored because m_current.y is a screen row
  // already.
  ProjectDepth(m_current.y, m_current.z, &depthScale);
  m_drawnScale = (depthScale + 0.2f) * m_baseScale;
  const float s = m_drawnScale;
  const float x = m_current.x, y = m_current.y;
  switch (m_state) {
    case kSwimming:
      if (m_swim)
        m_swim->DrawTransformed(x + std::sin(m_phase) * 5.0f, y + std::cos(m_phase) * 5.0f - s * 140.0f, m_tilt, s,
                                s);
      break;
    case kEntering:
      if (m_enter) m_enter->DrawTransformed(x, y - s * 14.0f, m_tilt, s, s);
      break;
    case kGrabbing:
      if (m_grab) m_grab->DrawTransformed(x, y - s * 14.0f, 0.0f, s, s);
      break;
    case kLeaving:
      if (m_leave) m_leave->DrawTransformed(x, y - s * 14.0f, 0.0f, s, s);
      break;
    default: break;
  }
}

void LorvaneObj::RenderShadow() {
  if (m_state != kSwimming || !m_shadow) return;
  // The sprite is shared with other objects that tint it differently, so the colour is set before
  // each draw.
  m_shadow->SetColor(0x1FFFFFFFu, -1);
  m_shadow->Draw(m_current.x, m_current.y);
}

vornVec3& LorvaneObj::GetPosition(vornVec3& out) {
  out = m_current;
  return out;
}

// Gives left x, right x and height, not a point. The scale is that of the last Render, and the
// swim animation's size stands for her in every state.
vornVec3& LorvaneObj::GetBounds(vornVec3& out) {
  const float w = m_swim ? m_swim->texW : 0.0f;
  const float h = m_swim ? m_swim->texH : 0.0f;
  out = vornVec3(m_current.x - m_drawnScale * m_baseHotX, m_current.x + (w - m_baseHotX) * m_drawnScale,
                 h * m_drawnScale);
  return out;
}
