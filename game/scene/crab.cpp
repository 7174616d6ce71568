/*
 * Draws a crab from a table of part slots and walks it about the scene. The slots are filled once,
 * with shared sprites or the crab's own animation copies, and later code swaps a mouth or a claw
 * by changing a slot's pointer, with ownership left alone. Each frame the animations and bubbles
 * advance first, then three tick timers decide on a blink, a mood or a scratch. The scene object
 * eases its own position towards a target and hands scale, alpha and point to the crab just before
 * each draw.
 */
#include "game/scene/crab.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "engine/particles/particle_system.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/profile/profile_files.h"

namespace {

// Indices into m_owned. The four claws must stay consecutive, since the constructor copies them
// into the kClaw1 slots with one loop.
enum Owned : int { kOwnBlink, kOwnWalk1, kOwnWalk2, kOwnClaw1, kOwnClaw2, kOwnClaw3, kOwnClaw4 };

vornAnimation* CopyOf(vornAnimation* shared) { return shared ? new vornAnimation(*shared) : nullptr; }

// The cast is unchecked: it holds for the mouth, blink, walk and claw slots, which are filled from
// CopyOf, but not for body, shell, pupil or eye.
vornAnimation* Anim(vornSprite* part) { return static_cast<vornAnimation*>(part); }

void Play(vornSprite* part) {
  if (part) Anim(part)->Play();
}

void Advance(vornSprite* part, float dt) {
  if (part) Anim(part)->Update(dt);
}

void DrawPart(vornSprite* part, float x, float y, float scale) {
  if (part) part->DrawTransformed(x, y, 0.0f, scale, scale);
}

float Distance3(const vornVec3& a, const vornVec3& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

cCrab::cCrab() {
  vornResMgr* res = g_resMgr;
  if (res) {
    m_parts[kBody] = res->GetSprite("crab_telo");
    m_parts[kShell] = res->GetSprite("crab_pancyr");
    m_parts[kPupil] = res->GetSprite("crab_eye1");
    m_parts[kEye] = res->GetSprite("crab_eye2");
    m_smiles[0] = CopyOf(res->GetAnimation("crab_smile1"));
    m_smiles[1] = CopyOf(res->GetAnimation("crab_smile2"));
    m_smiles[2] = CopyOf(res->GetAnimation("crab_smile3"));
    m_owned[kOwnBlink] = CopyOf(res->GetAnimation("crab_morganie1"));
    m_owned[kOwnWalk1] = CopyOf(res->GetAnimation("crab_walk1"));
    m_owned[kOwnWalk2] = CopyOf(res->GetAnimation("crab_walk2"));
    m_owned[kOwnClaw1] = CopyOf(res->GetAnimation("crab_claw1"));
    m_owned[kOwnClaw2] = CopyOf(res->GetAnimation("crab_claw2"));
    m_owned[kOwnClaw3] = CopyOf(res->GetAnimation("crab_claw3"));
    m_owned[kOwnClaw4] = CopyOf(res->GetAnimation("crab_claw4"));
  }
  // From here the slots only point at what m_smiles and m_owned hold. The destructor frees through
  // those two arrays and never through m_parts, so an animation reachable from two slots is
  // deleted once.
  m_parts[kMouth] = m_smiles[0];
  m_parts[kBlink] = m_owned[kOwnBlink];
  m_parts[kWalk1] = m_owned[kOwnWalk1];
  m_parts[kWalk2] = m_owned[kOwnWalk2];
  // The resting pair is claws 3 and 4; Update returns to it after a scratch made with claw 1 or 2.
  m_parts[kLeftClaw] = m_owned[kOwnClaw3];
  m_parts[kRightClaw] = m_owned[kOwnClaw4];
  for (int i = 0; i < 4; ++i) m_parts[kClaw1 + i] = m_owned[kOwnClaw1 + i];

  // The emitter is made even without a resource manager, so the other methods use it without a
  // null test.
  m_bubbles = new vornParticleSystem("bubbles1.psi", res ? res->GetSprite("bubble") : nullptr);
  m_bubbles->params.colorBirth.SetARGB(0xFFFFFFFFu);
  m_bubbles->params.colorDeath.SetARGB(0x0F7F7FFFu);
  // Drawn in this order: emission, then the blink, mood and claw periods.
  if (m_engine) {
    m_bubbles->params.emission = static_cast<int32_t>(m_engine->RandomFloat(28.0f, 158.0f));
    const int blink = m_engine->RandomInt(400, 4000);
    const int mood = m_engine->RandomInt(4000, 15000);
    const int claw = m_engine->RandomInt(4000, 15000);
    m_blinkTimer.Restart(static_cast<uint32_t>(blink));
    m_moodTimer.Restart(static_cast<uint32_t>(mood));
    m_clawTimer.Restart(static_cast<uint32_t>(claw));
  }
  m_bubbles->params.lifetime = 0.5f;
  m_bubbles->params.sizeDeath = 0.5f;
  SetAlpha(255);
}

cCrab::~cCrab() {
  delete m_bubbles;
  for (vornAnimation* a : m_smiles) delete a;
  for (vornAnimation* a : m_owned) delete a;
}

// Only the low byte of alpha is kept: 128 gives 0x80FFFFFF, but 256 would wrap to 0 and make the
// crab clear.
void cCrab::SetAlpha(int alpha) {
  // Shared sprites are coloured again before every draw, so another user's
  // alpha never shows on this crab.
  const uint32_t color = (static_cast<uint32_t>(alpha) & 0xFFu) << 24 | 0xFFFFFFu;
  for (vornSprite* part : m_parts)
    if (part) part->SetColor(color, -1);
}

// The switch also guards the array: a mood outside 0 to 2 returns before m_smiles is indexed, with
// mouth and sound unchanged.
void cCrab::SetSmile(int mood) {
  const char* voice = nullptr;
  switch (mood) {
    case 0: voice = "crab_voice_2.ogg"; break;
    case 1: voice = "crab_voice_3.ogg"; break;
    case 2: voice = "crab_voice_1.ogg"; break;
    default: return;
  }
  if (m_engine) m_engine->PlayStreamOnce(voice, g_profile.soundVolume);
  if (mood == 1) {
    if (m_engine) m_bubbles->params.emission = static_cast<int32_t>(m_engine->RandomFloat(8.0f, 30.0f));
    // The puff starts at the point of the last Render, so before the first draw it would start
    // near (0, 0). At scale 0.6 it lies 1.2 right of that point and 30 above it.
    m_bubbles->StartAt(m_x + m_scale * 2.0f, m_y - m_scale * 50.0f);
  }
  m_parts[kMouth] = m_smiles[mood];
  Play(m_parts[kMouth]);
}

void cCrab::StartWalk() {
  Play(m_parts[kWalk1]);
  Play(m_parts[kWalk2]);
}

void cCrab::StopWalk() {
  for (vornSprite* walk : {m_parts[kWalk1], m_parts[kWalk2]})
    if (walk) Anim(walk)->playing = false;
}

// One playing leg set is enough to count as walking; a missing set is passed over.
bool cCrab::IsWalking() const {
  for (vornSprite* walk : {m_parts[kWalk1], m_parts[kWalk2]})
    if (walk && Anim(walk)->playing) return true;
  return false;
}

// Start 0xFFFFFFF0 and now 0x10 give 32 ms elapsed, so a period of 30 is due and a period of 32 is
// not yet.
bool cCrab::Due(const vornTickTimer& timer) const {
  // Unsigned, so the wrap of the tick count does not matter.
  return vornTickCount() - timer.start > timer.period;
}

void cCrab::PlayClaws() {
  Play(m_parts[kLeftClaw]);
  Play(m_parts[kRightClaw]);
}

void cCrab::Update(float dt) {
  // The left slot holds claw 1 or 3 and the right one claw 2 or 4, so no animation is advanced
  // twice. Claws outside these two slots stand still.
  for (Part p : {kMouth, kWalk1, kWalk2, kLeftClaw, kRightClaw, kBlink}) Advance(m_parts[p], dt);
  m_bubbles->Update(dt);
  if (!m_engine) return;
  // The timer picks only mood 1. Later waits are 14 to 25 seconds, longer than the first one of 4
  // to 15 set in the constructor.
  if (Due(m_moodTimer)) {
    m_moodTimer.Restart(static_cast<uint32_t>(m_engine->RandomInt(14000, 25000)));
    SetSmile(1);
  }
  if (Due(m_blinkTimer)) {
    m_blinkTimer.Restart(static_cast<uint32_t>(m_engine->RandomInt(400, 4000)));
    Play(m_parts[kBlink]);
  }
  if (Due(m_clawTimer)) {
    m_clawTimer.Restart(static_cast<uint32_t>(m_engine->RandomInt(4000, 15000)));
    // An even draw swaps in one scratching claw; the other slot keeps its animation, and both are
    // then started together.
    if (m_engine->RandomInt(0, 1) == 0)
      m_parts[kLeftClaw] = m_parts[kClaw1];
    else
      m_parts[kRightClaw] = m_parts[kClaw2];
    m_engine->PlayStreamOnce("crab_scratch.ogg", g_profile.soundVolume);
    PlayClaws();
  } else {
    vornSprite* left = m_parts[kLeftClaw];
    vornSprite* right = m_parts[kRightClaw];
    // As soon as either claw stops, both go back to the resting pair and start again, which also
    // keeps the resting claws moving. A missing claw does not count as stopped.
    const bool stopped = (left && !Anim(left)->playing) || (right && !Anim(right)->playing);
    if (stopped) {
      m_parts[kLeftClaw] = m_parts[kClaw3];
      m_parts[kRightClaw] = m_parts[kClaw4];
      PlayClaws();
    }
  }
}

void cCrab::Render(float x, float y) {
  m_x = x;
  m_y = y;
  const float s = m_scale;
  // The list is the paint order: later parts cover earlier ones, so one leg set and the right claw
  // lie behind the body, the others in front.
  for (Part p : {kShell, kWalk2, kRightClaw, kBody, kWalk1, kLeftClaw, kEye}) DrawPart(m_parts[p], x, y, s);
  float mx = 0.0f, my = 0.0f;
  if (m_engine) m_engine->GetMousePosition(&mx, &my);
  // The pupils follow the mouse by 0.3 percent of its distance: a mouse 500 pixels to the right
  // moves them 1.5 pixels.
  const float px = x + (mx - x) * 0.003f;
  const float py = y + (my - y) * 0.003f;
  // One shared pupil sprite serves both eyes, the second drawn 1.2 times as large at its own
  // offset.
  DrawPart(m_parts[kPupil], px - s, py, s);
  DrawPart(m_parts[kPupil], px + 19.0f * s, py + 12.0f * s, s * 1.2f);
  DrawPart(m_parts[kMouth], x, y, s);
  DrawPart(m_parts[kBlink], x, y, s);
  m_bubbles->Render();
}

CrabObj::CrabObj(float x, float height, float depth) : AquaObj(AQUA_CRAB), m_crab(new cCrab()) {
  SetPosition(x, height, depth);
  // This replaces the scale SetPosition has just worked out; Render computes it again before it
  // draws the crab.
  m_drawnScale = 1.0f;
  if (g_resMgr) m_shadow = g_resMgr->GetSprite("fish_shadow");
}

CrabObj::~CrabObj() { delete m_crab; }

void CrabObj::SetPosition(float x, float height, float depth) {
  const float y = ProjectDepth(height, depth, &m_drawnScale);
  m_current = vornVec3(x, y, depth);
  // With all three points equal both distances are 0, so the next Update sees an arrived crab and
  // stops any walk.
  m_start = m_target = m_current;
}

// The start moves to where the crab is now, so a new target given in mid-walk makes it speed up
// from slow again.
void CrabObj::WalkTo(float x, float height, float depth) {
  m_start = m_current;
  m_target = vornVec3(x, ProjectDepth(height, depth), depth);
  m_crab->StartWalk();
}

void CrabObj::Update(float dt, AquaList& /*scene*/) {
  m_crab->Update(dt);
  if (m_engine && m_engine->WasKeyPressed('N')) {
    // Drawn in this order: depth, height, x.
    const float depth = m_engine->RandomFloat(0.0f, 1024.0f);
    const float height = m_engine->RandomFloat(0.0f, 30.0f);
    const float x = m_engine->RandomFloat(0.0f, 1024.0f);
    WalkTo(x, height, depth);
  }
  const float dT = Distance3(m_current, m_target);
  const float dS = Distance3(m_current, m_start);
  if (dT > 40.0f) {
    // The nearer end sets the pace, giving a slow start and a slow finish. At the start dS is 0
    // and the added 1 gets the crab moving; with dT 300 and dS 100 the cap of 60 applies, and k is
    // dt * 1.89.
    const float m = std::min(std::min(dT, dS) + 1.0f, 60.0f);
    const float k = dt * m * 0.0315f;
    m_current.x += k * (m_target.x - m_current.x);
    m_current.y += k * (m_target.y - m_current.y);
    m_current.z += k * (m_target.z - m_current.z);
    m_walking = true;
  } else {
    // A walk asked for within 40 never set the flag, so the legs are asked
    // too: a resting crab never keeps walking on the spot.
    if (m_walking || m_crab->IsWalking()) m_crab->StopWalk();
    m_walking = false;
  }
}

void CrabObj::Render() {
  // Only the scale is wanted here: m_current.y is already a projected row, so the returned row is
  // dropped.
  ProjectDepth(m_current.y, m_current.z, &m_drawnScale);
  m_crab->SetScale(m_drawnScale * 0.465f);
  m_crab->SetAlpha(255);
  // The crab is lifted above its ground point, by 18.6 pixels at scale 1, while the shadow is
  // drawn at the point itself.
  m_crab->Render(m_current.x, m_current.y - m_drawnScale * 40.0f * 0.465f);
}

void CrabObj::RenderShadow() {
  if (!m_shadow) return;
  // The sprite is shared, so its colour is set right before the draw.
  m_shadow->SetColor(0x5FFFFFFFu, -1);
  m_shadow->DrawTransformed(m_current.x, m_current.y, 0.0f, m_drawnScale, m_drawnScale);
}

vornVec3& CrabObj::GetPosition(vornVec3& out) {
  out = m_current;
  return out;
}
