/*
 * Runs the board's short effects. An effect handed to the manager belongs to it: UpdateAll moves
 * it on by dt seconds and deletes it once its Update returns true, and RenderAll draws what is
 * left. The effects copy their sprites and animations when constructed, keep their own position,
 * speed and fade, and change these in Update, while Render turns them into colour, angle and
 * scale. Random starting values come from the engine, with fixed ones when there is none.
 */
#include "game/match3/effect_anims.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/util/engine_override.h"
#include "game/match3/board_resources.h"
#include "game/match3/white_alpha.h"
#include "game/profile/profile_files.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Effects set colour, flip, mode and playing state on their images. Doing that on the shared
// resource would change it for its other users, so each effect works on a copy. Null stays null,
// and the draw code tests for it.
std::unique_ptr<vornAnimation> CopyOf(const vornAnimation* a) {
  return a ? std::make_unique<vornAnimation>(*a) : nullptr;
}

std::unique_ptr<vornSprite> CopyOf(const vornSprite* s) { return s ? std::make_unique<vornSprite>(*s) : nullptr; }

// An animation that can never advance would never finish.
bool Stalled(const vornAnimation& a) { return !std::isfinite(a.secondsPerFrame); }

}  // namespace

// Runs before the constructors of the derived effects, which already draw random numbers through
// m_engine.
cjAnim::cjAnim() { vornApplyEngineOverride(m_engine); }

// ---- manager

cjAnimMgr::~cjAnimMgr() {
  for (cjAnim*& e : m_slots) {
    delete e;
    e = nullptr;
  }
}

// Ownership passes to the manager in every case. When 1024 comes back the effect is already
// deleted, so the caller must not touch its pointer again. An index is good only while its effect
// lives, because the slot is then reused.
int cjAnimMgr::Add(cjAnim* effect) {
  if (!effect) return 0;
  for (int i = 1; i < kSlots; ++i) {
    if (!m_slots[static_cast<size_t>(i)]) {
      m_slots[static_cast<size_t>(i)] = effect;
      return i;
    }
  }
  delete effect;
  return kSlots;
}

// Draws in slot order, so higher slots lie on top. A new effect that takes a freed low slot
// appears under older ones.
void cjAnimMgr::RenderAll() {
  for (int i = 1; i < kSlots; ++i)
    if (m_slots[static_cast<size_t>(i)]) m_slots[static_cast<size_t>(i)]->Render();
}

void cjAnimMgr::UpdateAll(float dt) {
  for (int i = 1; i < kSlots; ++i) {
    cjAnim*& e = m_slots[static_cast<size_t>(i)];
    // Update must run to its end before the delete, and the slot is nulled at once so that neither
    // RenderAll nor the destructor meets the dead pointer.
    if (e && e->Update(dt)) {
      delete e;
      e = nullptr;
    }
  }
}

int cjAnimMgr::Count() const {
  return static_cast<int>(std::count_if(m_slots.begin() + 1, m_slots.end(), [](cjAnim* e) { return e != nullptr; }));
}

// ---- AnimAni

AnimAni::AnimAni(const vornAnimation* animation, float x, float y, float scale)
    : m_animation(CopyOf(animation)), m_x(x), m_y(y), m_scale(scale) {
  if (m_animation) {
    m_animation->Play();
    m_animation->mode = 0;  // once forward
  }
}

void AnimAni::Render() {
  if (m_animation) m_animation->DrawTransformed(m_x, m_y, 0.0f, m_scale, m_scale);
}

// The length comes from the animation itself, so without one the effect ends at its first update.
bool AnimAni::Update(float dt) {
  if (!m_animation || Stalled(*m_animation)) return true;
  m_animation->Update(dt);
  return !m_animation->playing;
}

// ---- SpriteSplash

SpriteSplash::SpriteSplash(const vornSprite* sprite, float x, float y, float riseSpeed, float growSpeed,
                           bool upright)
    : m_sprite(CopyOf(sprite)), m_x(x), m_y(y), m_riseSpeed(riseSpeed), m_growSpeed(growSpeed), m_upright(upright) {
  m_spin = m_engine && m_engine->RandomInt(0, 1) != 0 ? 1.0f : -1.0f;
}

// Phase 0 grows from 0 to 1 and phase 1 rises and fades for one second. With a growSpeed of 4 the
// growth takes about a quarter of a second. The fade stays 0 during growth, so the image is opaque
// until it starts to rise.
bool SpriteSplash::Update(float dt) {
  if (m_phase == 0) {
    m_grow += m_growSpeed * dt;
    if (m_grow > 1.0f) {
      // The clamp matters for the angle too: only a grow of exactly 1 gives the half turn that
      // cancels the two flips.
      m_grow = 1.0f;
      m_phase = 1;
      m_fade = 0.0f;
    }
    return false;
  }
  m_y -= m_riseSpeed * dt;
  m_fade += dt;
  return m_fade > 1.0f;
}

void SpriteSplash::Render() {
  if (!m_sprite) return;
  m_sprite->SetColor(WhiteAlpha(1.0f - m_fade), -1);
  float angle = 0.0f;
  if (m_upright) {
    m_sprite->SetFlip(false, false, false);
  } else {
    // Upside down and mirrored at grow 0, it turns half a turn into place.
    m_sprite->SetFlip(true, true, false);
    angle = m_spin * m_grow * kPi;
  }
  m_sprite->DrawTransformed(m_x, m_y, angle, m_grow, m_grow);
}

// ---- AnimJump

AnimJump::AnimJump(const vornAnimation* animation, float x, float y) : m_animation(CopyOf(animation)), m_x(x), m_y(y) {
  if (m_animation) {
    m_animation->Play();
    m_animation->quad.blend = ALPHABLEND;
  }
  // The sideways speed also sets the turning in Update, so a piece spins according to the way it
  // flies: 60 pixels per second give 2 radians per second.
  m_vx = m_engine ? m_engine->RandomFloat(-100.0f, 100.0f) : 0.0f;
}

// The piece first moves up, as m_vy starts at -2, and turns down after about 0.13 seconds. Alpha
// falls by 1.7 per second, which ends the effect after about 0.6 seconds.
bool AnimJump::Update(float dt) {
  if (m_animation) m_animation->Update(dt);
  m_vy += 15.0f * dt;
  m_angle += m_vx / 30.0f * dt;
  m_y += m_vy;  // per update, not per second
  m_x += m_vx * dt;
  m_alpha -= 1.7f * dt;
  return m_alpha < 0.0f;
}

void AnimJump::Render() {
  if (!m_animation) return;
  m_animation->SetColor(WhiteAlpha(m_alpha), -1);
  m_animation->DrawTransformed(m_x, m_y, m_angle, 1.0f, 1.0f);
}

// ---- SpriteJump

SpriteJump::SpriteJump(const vornSprite* sprite, float x, float y) : m_sprite(CopyOf(sprite)), m_x(x), m_y(y) {
  if (m_sprite) m_sprite->quad.blend = ALPHABLEND;
  m_vx = m_engine ? m_engine->RandomFloat(-200.0f, 200.0f) : 0.0f;
}

// The same jump as AnimJump, but here the vertical step is scaled by dt. It starts upward at 400
// pixels per second, turns down after 0.16 seconds and ends after about one second.
bool SpriteJump::Update(float dt) {
  m_vy += 25.0f * dt;
  m_angle += m_vx / 30.0f * dt;
  m_y += 100.0f * m_vy * dt;
  m_x += m_vx * dt;
  m_alpha -= dt;
  return m_alpha < 0.0f;
}

void SpriteJump::Render() {
  if (!m_sprite) return;
  m_sprite->SetColor(WhiteAlpha(m_alpha), -1);
  m_sprite->DrawTransformed(m_x, m_y, m_angle, 1.0f, 1.0f);
}

// ---- AnimSchism

AnimSchism::AnimSchism(const vornSprite* source, float x, float y, float fall, float fade, bool fixedPattern)
    : m_fall(fall), m_fade(fade) {
  for (Quarter& q : m_quarters) {
    q.x = x;
    q.y = y;
  }
  if (fixedPattern) {
    // Each pair is the vertical speed, in hundreds of pixels per second, then the horizontal speed
    // in pixels per second.
    const float v[4][2] = {{-2.0f, -64.0f}, {-2.0f, 64.0f}, {-1.0f, -40.0f}, {-1.0f, 40.0f}};
    for (int i = 0; i < 4; ++i) {
      m_quarters[static_cast<size_t>(i)].vy = v[i][0];
      m_quarters[static_cast<size_t>(i)].vx = v[i][1];
    }
  } else {
    for (Quarter& q : m_quarters) {
      q.vy = m_engine ? m_engine->RandomFloat(-1.0f, 1.0f) : 0.0f;
      q.vx = m_engine ? m_engine->RandomFloat(-64.0f, 64.0f) : 0.0f;
    }
  }
  // Without a texture the quarters have no sprites, but their motion and fade are already set, so
  // the effect still finishes in time.
  if (!source || !source->GetTexture()) return;

  // The frame shown now: an animation keeps its first frame's rect and shows
  // the current one through the texture coordinates alone.
  float minU = source->quad.v[0].u, minV = source->quad.v[0].v;
  // Takes the smallest of the four corners, since a flipped image does not have to keep its left
  // and top edges in vertex 0.
  for (const vornVertex& vx : source->quad.v) {
    minU = std::min(minU, vx.u);
    minV = std::min(minV, vx.v);
  }
  // Texture coordinates are fractions of the texture, so u = 0.25 on a width of 512 gives pixel
  // 128. Rounding removes the float error of that product.
  const float rx = std::round(minU * source->texWidth), ry = std::round(minV * source->texHeight);
  const float hw = source->texW / 2.0f, hh = source->texH / 2.0f;
  // Each row holds the cut's left and top, then its hot spot. The hot spot is the corner at the
  // image's middle: for a 64 by 64 image it is (32, 32) in the top-left quarter and (0, 0) in the
  // bottom-right. Four quarters drawn at one point therefore form the whole image at the start.
  const float cut[4][4] = {
      {rx, ry, hw, hh}, {rx + hw, ry, 0.0f, hh}, {rx + hw, ry + hh, 0.0f, 0.0f}, {rx, ry + hh, hw, 0.0f}};
  for (int i = 0; i < 4; ++i) {
    Quarter& q = m_quarters[static_cast<size_t>(i)];
    q.sprite = std::make_unique<vornSprite>(source->GetTexture(), cut[i][0], cut[i][1], hw, hh);
    q.sprite->hotX = cut[i][2];
    q.sprite->hotY = cut[i][3];
    q.sprite->quad.blend = fixedPattern ? source->quad.blend : 0u;
  }
}

bool AnimSchism::Update(float dt) {
  bool finished = true;
  for (Quarter& q : m_quarters) {
    q.vy += m_fall * dt;
    q.angle += q.vx / 10.0f * dt;
    q.y += 100.0f * q.vy * dt;
    q.x += q.vx * dt;
    q.alpha -= m_fade * dt;
    if (!(q.alpha < 0.0f)) finished = false;
  }
  return finished;
}

// Alpha serves as the scale as well, so a quarter at 0.5 is half transparent and half size.
void AnimSchism::Render() {
  for (Quarter& q : m_quarters) {
    if (!q.sprite || !(q.alpha > 0.0f)) continue;
    q.sprite->SetColor(WhiteAlpha(q.alpha), -1);
    q.sprite->DrawTransformed(q.x, q.y, q.angle, q.alpha, q.alpha);
  }
}

// ---- AniMoveTo

AniMoveTo::AniMoveTo(const vornAnimation* animation, float x, float y, float targetX, float targetY)
    : m_animation(CopyOf(animation)), m_pos(x, y), m_targetX(targetX), m_targetY(targetY) {
  if (m_animation) m_animation->Play();
  // Drawn in this order: clock, then swing.
  m_clock = m_engine ? m_engine->RandomFloat(0.8f, 1.0f) : 0.9f;
  m_swing = m_engine ? m_engine->RandomFloat(-3.0f, -2.0f) : -2.5f;
}

// The clock starts between 0.8 and 1.0, so the flight waits up to 0.2 seconds. The swing then
// grows by 15 per second from a negative value: the first steps have a negative length and lead
// backward, and the later ones get longer and longer.
bool AniMoveTo::Update(float dt) {
  if (m_animation) m_animation->Update(dt);
  m_life += dt;
  m_clock += dt;
  if (m_clock <= 1.0f) return false;
  m_swing += 15.0f * dt;
  m_angle = std::sin(-m_swing / 5.0f);
  // The cosine bends the path by scaling the angle to the target. It is about 0.3 at a swing of
  // -2.5 and reaches 1 at a swing of 10, where the heading points straight at the target.
  const float heading = std::cos(1.0f - m_swing / 10.0f) * m_pos.AngleTo(m_targetX, m_targetY);
  m_pos.MoveAlong(100.0f * dt * m_swing, heading);
  const float d = m_pos.DistanceTo(m_targetX, m_targetY);
  // The distance in pixels is used as alpha, so the image is opaque from 255 pixels away and fades
  // as it arrives. Before the flight starts alpha is still 1 of 255, almost invisible.
  m_alpha = std::min(d, 255.0f);
  return d < 10.0f || m_life > kMaxLife;
}

void AniMoveTo::Render() {
  if (!m_animation) return;
  m_animation->SetColor(WhiteAlpha255(m_alpha), -1);
  m_animation->DrawTransformed(m_pos.x, m_pos.y, m_angle, 1.0f, 1.0f);
}

// ---- AniBomb

AniBomb::AniBomb(float x, float y)
    : m_wave(CopyOf(FindBoardSprite("bombwave"))), m_glow(CopyOf(FindBoardSprite("bombglow"))), m_x(x), m_y(y) {
  m_size = m_engine ? m_engine->RandomFloat(0.0f, 0.5f) : 0.25f;
}

// Life falls from 1 to 0 in 0.4 seconds. Meanwhile the size grows by about 6.2 in all, slightly
// slower at first because of the life term.
bool AniBomb::Update(float dt) {
  m_size += 16.0f * dt - m_life * dt;
  m_life -= 2.5f * dt;
  return m_life < 0.0f;
}

void AniBomb::Render() {
  struct Draw {
    vornSprite* sprite;
    uint32_t rgb;
    float alpha255, angle, scale;
  };
  // For both images the large faint layer comes first and the small strong one last, so the bright
  // core ends up on top. The outer and inner glow turn in opposite directions as life runs down.
  const Draw draws[6] = {
      {m_wave.get(), 0xFFFFFF, 32.0f * m_life, 0.0f, m_size},
      {m_wave.get(), 0xFFFFFF, 128.0f * m_life, 0.0f, m_size * 0.7f},
      {m_wave.get(), 0xFFFF00, 255.0f * m_life, 0.0f, m_size * 0.4f},
      {m_glow.get(), 0xFFFFFF, 64.0f * m_life, -m_life, m_size},
      {m_glow.get(), 0xFF00FF, 128.0f * m_life, m_life * 0.5f, m_size * 0.7f},
      {m_glow.get(), 0x00FFFF, 255.0f * m_life, m_life, m_size * 0.4f},
  };
  for (const Draw& d : draws) {
    if (!d.sprite) continue;
    d.sprite->SetColor(AlphaByte(d.alpha255) << 24 | d.rgb, -1);
    d.sprite->DrawTransformed(m_x, m_y, d.angle, d.scale, d.scale);
  }
}

// ---- AniLighting

AniLighting::AniLighting(vornVec2* points, int count, float startX, float startY)
    : m_points(points),
      m_startX(startX),
      m_startY(startY),
      m_count(points ? std::max(count, 0) : 0),
      m_bolt(CopyOf(FindBoardAnimation("lightning"))),
      m_flash(CopyOf(FindBoardAnimation("aniLihting"))) {
  if (m_bolt) {
    m_bolt->Play();
    m_bolt->SetColor(WhiteAlpha255(111.0f), -1);
  }
  if (m_flash) {
    m_flash->mode = VORN_ANIM_LOOP;
    m_flash->Play();
    m_flash->SetColor(WhiteAlpha255(127.0f), -1);
  }
  if (m_engine) m_engine->PlayStreamOnce("molnia.ogg", g_profile.soundVolume);
}

bool AniLighting::Update(float dt) {
  // One step takes about a thirtieth of a second. The clock is reset to 0 and not reduced by 1, so
  // an update makes at most one step: with dt = 0.02 it reads 0.6, then 1.2, and every second
  // update steps.
  m_clock += 30.0f * dt;
  if (m_clock > 1.0f) {
    // Bolts appear one per step up to the count, then vanish one per step.
    if (m_head < m_count)
      ++m_head;
    else
      ++m_tail;
    m_clock = 0.0f;
  }
  if (m_bolt) m_bolt->Update(dt);
  if (m_flash) m_flash->Update(dt);
  // Three points take three steps to appear and three to vanish. With no points the effect ends at
  // the first update.
  return m_tail >= m_count;
}

void AniLighting::Render() {
  for (int i = m_tail; i < m_head; ++i) {
    const vornVec2& p = m_points[static_cast<size_t>(i)];
    // The bolt hangs from its top centre at p; its length reaches the start.
    const float angle = std::atan2(p.y - m_startY, p.x - m_startX) + kPi / 2.0f;
    // The drawing below takes 256 pixels as scale 1, so a point 128 pixels away stretches the bolt
    // to 0.5. A point on the start itself has no length and gets no bolt.
    const float length = p.DistanceTo(m_startX, m_startY);
    if (m_bolt && length > 0.0f) m_bolt->DrawTransformed(p.x, p.y, angle, 1.0f, length / 256.0f);
    if (m_flash) {
      m_flash->DrawTransformed(p.x, p.y, 0.0f, 1.0f, 1.0f);
      m_flash->DrawTransformed(m_startX, m_startY, angle, 1.2f, 1.2f);
    }
  }
}
