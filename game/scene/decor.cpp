/*
 * Builds the scenery from script values and animates it. Objects given a height and depth turn
 * them into a screen row once, in the constructor; after that, motion comes from phases that grow
 * with dt and from tick timers. A sprite is copied where an object needs its own flip, colour or
 * frame, and otherwise borrowed. A bubble source owns a burst and the burst owns its bubbles; an
 * Update that returns true tells the owner that the bubble or burst is finished.
 */
#include "game/scene/decor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/draw/animation.h"
#include "engine/res/res_mgr.h"
#include "engine/util/engine_override.h"
#include "game/app/app_globals.h"
#include "game/profile/profile_files.h"
#include "game/scene/scene_look.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegToRad = 0.017453292f;
constexpr int kMaxBurst = 150;
// A root row farther up than this is a data fault; the wave stops there.
constexpr int kMaxAlgaeRows = 4096;

// A null name or an absent resource manager ends up as a null sprite, so each object made from the
// result tests it before drawing.
vornSprite* FindSprite(const char* name) {
  return SceneNeed(g_resMgr && name ? g_resMgr->GetSprite(name) : nullptr, "sprite", name);
}

}  // namespace

// ---- Bubble ----------------------------------------------------------------

Bubble::Bubble(const vornSprite* sprite, float px, float py, float bubbleSize)
    : vornSprite(sprite ? vornSprite(*sprite) : vornSprite(static_cast<vornTexture*>(nullptr), 0, 0, 0, 0)),
      x(px),
      y(py),
      size(bubbleSize),
      hasPicture(sprite != nullptr) {
  // InitRandom multiplies by size, so it has to run after the initialiser list. It also runs
  // without a sprite, which keeps the number of random draws the same.
  InitRandom();
}

void Bubble::InitRandom() {
  // One draw per value, in this order: the burst's draws are replayable.
  c_VORN* e = m_engine;
  phase = e ? e->RandomFloat(0.0f, 10.0f) : 0.0f;
  riseSpeed = (e ? e->RandomFloat(0.1f, 160.0f) : 0.1f) * size;
  drift = (e ? e->RandomFloat(-10.0f, 10.0f) : 0.0f) * size;
  scale = (e ? e->RandomFloat(0.01f, 0.25f) : 0.01f) * size;
  alpha = 1.0f;
  // The bubble waits until phase passes this value. Phase grows by 3 a second, so phase 2 with
  // delay 14 means a wait of 4 seconds.
  startDelay = e ? e->RandomFloat(0.0f, 20.0f) : 0.0f;
  active = true;
}

// Replaces the values the constructor drew, with three further random draws. Speed and drift still
// follow size, but the scale is 1.2 for every size.
void Bubble::InitCarrier() {
  c_VORN* e = m_engine;
  phase = e ? e->RandomFloat(0.0f, 10.0f) : 0.0f;
  riseSpeed = (e ? e->RandomFloat(20.0f, 100.0f) : 20.0f) * size;
  drift = (e ? e->RandomFloat(-10.0f, 10.0f) : 0.0f) * size;
  scale = 1.2f;
  alpha = 1.0f;
  startDelay = 0.0f;
}

bool Bubble::Update(float dt) {
  phase += dt * 3.0f;
  // A waiting bubble reports false, so that its burst keeps it.
  if (!(startDelay < phase && active)) return false;
  scale += dt * 0.07f;
  // The wobble is added per frame, not per second.
  x += std::sin(phase) * scale * 0.6f + drift * dt;
  riseSpeed += dt * 100.0f;
  // Alpha falls from 1 by a tenth a second, so a bubble lasts about 10 seconds after its delay
  // unless it leaves the top first.
  alpha -= dt * 0.1f;
  if (!(alpha >= 0.0f)) return true;  // faded (or no longer a number)
  y -= riseSpeed * dt;
  // The margin of 64 lets a bubble pass the top edge before it is removed; a y that is not a
  // number ends it too.
  if (!(y >= -64.0f)) return true;
  SetColor(SceneAlphaColor(alpha), -1);
  return false;
}

void Bubble::Render() {
  if (!hasPicture || !m_engine || !(startDelay < phase)) return;
  const float c = scale;
  // The corners are moved to make the bubble quiver: the top edge narrows while the bottom edge
  // widens, and the height changes with gy. At phase 0 and scale 0.5, gx is 3 and gy 0, so the top
  // is 6 pixels narrower and the bottom 6 wider.
  const float gx = std::cos(phase) * 6.0f * c, gy = std::sin(phase) * 6.0f * c;
  const float left = x - hotX * c, right = x + (texW - hotX) * c;
  const float top = y - hotY * c, bottom = y + (texH - hotY) * c;
  quad.v[0].x = left + gx, quad.v[0].y = top + gy;
  quad.v[1].x = right - gx, quad.v[1].y = top + gy;
  quad.v[2].x = right + gx, quad.v[2].y = bottom - gy;
  quad.v[3].x = left - gx, quad.v[3].y = bottom - gy;
  m_engine->DrawQuad(&quad);
}

// ---- Bubbles ---------------------------------------------------------------

Bubbles::Bubbles(float x, float y, float size) {
  vornApplyEngineOverride(m_engine);
  const vornSprite* sprite = SceneNeed(g_resMgr ? g_resMgr->GetSprite("ls_bubble") : nullptr, "sprite", "ls_bubble");
  if (!sprite) return;
  // After each bubble a new bound is drawn; small bursts are the likelier.
  int made = 0;
  // No bound is below 50, so a burst has at least 50 bubbles; at 100 about half of the draws end
  // it. Without an engine it is exactly 50.
  int bound = 0;
  do {
    bubbles.PushBack(new Bubble(sprite, x, y, size));
    ++made;
    bound = m_engine ? m_engine->RandomInt(50, 150) : 50;
  } while (made < bound && made < kMaxBurst);
}

Bubbles::~Bubbles() {
  for (int i = 0; i < bubbles.Count(); ++i) delete bubbles[i];
  bubbles.Free();
}

bool Bubbles::Update(float dt) {
  for (int i = 0; i < bubbles.Count();) {
    if (bubbles[i]->Update(dt)) {
      // The index stays where it is, because another bubble may now sit at i and must not miss its
      // update.
      delete bubbles.RemoveAt(i);
    } else {
      ++i;
    }
  }
  // A burst left empty for want of a sprite also reports true, so it never holds up its source.
  return bubbles.Count() == 0;
}

void Bubbles::Render() {
  for (int i = 0; i < bubbles.Count(); ++i) bubbles[i]->Render();
}

// ---- CausticObj ------------------------------------------------------------

CausticObj::CausticObj(float rowY, int alpha) : AquaObj(AQUA_CAUSTIC), y(rowY) {
  vornApplyEngineOverride(m_engine);
  // The script's alpha lands in the top byte: keep it a byte.
  const uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
  bottomColor = (a << 24) | 0xFFFFFFu;
  const vornAnimation* source =
      SceneNeed(g_resMgr ? g_resMgr->GetAnimation("caustic") : nullptr, "animation", "caustic");
  if (source) {
    // A private copy keeps this band's frame and corner colours apart from other users of the
    // animation.
    animation = new vornAnimation(*source);
    animation->Play();
  }
}

CausticObj::~CausticObj() { delete animation; }

void CausticObj::Render() {
  if (!animation) return;
  // Two corners are clear and two carry the band's alpha, so the light fades in downwards. With y
  // at 600 it is clear at 600, strongest at 750 and clear again at 900, where the swapped lower
  // half ends.
  animation->SetColor(0u, 0);
  animation->SetColor(0u, 1);
  animation->SetColor(bottomColor, 2);
  animation->SetColor(bottomColor, 3);
  // The lower half runs corner-swapped: turned by half a turn, clear again at y + 300.
  animation->DrawStretched(0.0f, y, 400.0f, y + 150.0f);
  animation->DrawStretched(400.0f, y, 1024.0f, y + 150.0f);
  animation->DrawStretched(400.0f, y + 300.0f, 0.0f, y + 150.0f);
  animation->DrawStretched(1024.0f, y + 300.0f, 400.0f, y + 150.0f);
}

void CausticObj::Update(float dt, AquaList&) {
  if (animation) animation->Update(dt);
}

vornVec3& CausticObj::GetPosition(vornVec3& out) {
  // A fixed depth for sorting, not a real place: the band's own y is not reported.
  out = vornVec3(0.0f, 0.0f, 4000.0f);
  return out;
}

// ---- SunRayObj -------------------------------------------------------------

SunRayObj::SunRayObj(float px, float angleDegrees)
    : AquaObj(AQUA_SUNRAY), sprite(SceneNeed(g_resMgr ? g_resMgr->GetSprite("sunlight") : nullptr, "sprite", "sunlight")), x(px), angle(angleDegrees) {
  vornApplyEngineOverride(m_engine);
  for (int i = 0; i < kRays; ++i) {
    // Each ray has its own random wait, so the five do not flare in step.
    timers[i].Restart(static_cast<uint32_t>(m_engine ? m_engine->RandomInt(30, 5000) : 5000));
  }
}

void SunRayObj::Update(float dt, AquaList&) {
  for (int i = 0; i < kRays; ++i) {
    // The timer also runs during a flare. A flare lasts about 6.3 seconds and a wait at most 5, so
    // it often fires on a lit ray; that only starts a new wait and leaves the phase alone.
    if (vornTickCount() - timers[i].start > timers[i].period) {
      active[i] = true;
      timers[i].Restart(static_cast<uint32_t>(m_engine ? m_engine->RandomInt(30, 5000) : 5000));
    }
    if (active[i]) {
      phase[i] += dt * 0.5f;
      // Half a sine wave is one flare; the negated test also ends a phase that is not a number.
      if (!(phase[i] <= kPi)) {
        phase[i] = 0.0f;
        active[i] = false;
      }
    }
  }
}

void SunRayObj::Render() {
  if (!sprite) return;
  for (int i = 0; i < kRays; ++i) {
    if (!active[i]) continue;
    // The alpha peaks at 55 of 255 in the middle of the flare. Near both ends it truncates to 0,
    // and the draw is skipped.
    const int a = static_cast<int>(std::trunc(std::sin(phase[i]) * 55.0f));
    if (a <= 0) continue;
    // The sprite is shared: its colour is set right before each draw.
    sprite->SetColor((static_cast<uint32_t>(a) << 24) | 0xFFFFFFu, -1);
    // The rays fan out: with angle 30, the last one starts 160 pixels to the right of x and is
    // turned to -6 degrees.
    sprite->DrawTransformed(x + 40.0f * static_cast<float>(i), -50.0f,
                            (angle - 9.0f * static_cast<float>(i)) * kDegToRad, 4.0f, 4.0f);
  }
}

vornVec3& SunRayObj::GetPosition(vornVec3& out) {
  out = vornVec3(0.0f, 0.0f, -1000.0f);
  return out;
}

// ---- StaticObj -------------------------------------------------------------

StaticObj::StaticObj(const char* name, float px, float height, float d, float s, bool flip)
    : AquaObj(AQUA_DECOR), x(px), row(ProjectDepth(height, d)), depth(d), scale(s) {
  vornApplyEngineOverride(m_engine);
  // With no sprite the object stays in the scene, keeps its position and draws nothing.
  if (const vornSprite* shared = FindSprite(name)) {
    // Two objects of one picture may face different ways.
    sprite = new vornSprite(*shared);
    sprite->SetFlip(flip, false, false);
  }
}

StaticObj::~StaticObj() { delete sprite; }

void StaticObj::Render() {
  if (sprite) sprite->DrawTransformed(x, row, 0.0f, scale, scale);
}

vornVec3& StaticObj::GetPosition(vornVec3& out) {
  out = vornVec3(x, row, depth);
  return out;
}

vornVec3& StaticObj::GetBounds(vornVec3& out) {
  if (!sprite) return AquaObj::GetBounds(out);
  // The result holds left edge, right edge and height, not a point. With x 300, hotX 50, texW 200
  // and scale 2 the edges are 200 and 600.
  out = vornVec3(x - sprite->hotX * scale, x + (sprite->texW - sprite->hotX) * scale, sprite->texH * scale);
  return out;
}

// ---- ShadowObj -------------------------------------------------------------

ShadowObj::ShadowObj(const char* name, float px, float height, float d)
    : AquaObj(AQUA_SHADOW), sprite(FindSprite(name)), x(px), row(ProjectDepth(height, d)), depth(d) {
  vornApplyEngineOverride(m_engine);
}

void ShadowObj::Render() {
  if (sprite) sprite->Draw(x, row);
}

vornVec3& ShadowObj::GetPosition(vornVec3& out) {
  out = vornVec3(x, row, depth);
  return out;
}

vornVec3& ShadowObj::GetBounds(vornVec3& out) {
  if (!sprite) return AquaObj::GetBounds(out);
  // The third value is the hot spot row, that is the height above the floor point, and not the
  // full picture height.
  out = vornVec3(x - sprite->hotX, x - sprite->hotX + sprite->texW, sprite->hotY);
  return out;
}

// ---- AlgaeObj --------------------------------------------------------------

AlgaeObj::AlgaeObj(const char* name, float px, float height, float d, float amp)
    : AquaObj(AQUA_DECOR), sprite(FindSprite(name)), x(px), row(ProjectDepth(height, d)), depth(d), amplitude(amp) {
  vornApplyEngineOverride(m_engine);
  // The hot spot is copied once; without a sprite both values stay 0.
  if (sprite) {
    hotX = sprite->hotX;
    hotY = sprite->hotY;
  }
}

void AlgaeObj::Render() {
  if (sprite) DrawWave(x - hotX, row - hotY, phase, sprite->texX, sprite->texY);
}

// The wave repeats after 256 units of phase, so at 50 a second one swing takes about 5.1 seconds.
void AlgaeObj::Update(float dt, AquaList&) { phase += dt * 50.0f; }

void AlgaeObj::DrawWave(float left, float top, float wavePhase, float texelX, float texelY) {
  if (!sprite) return;
  const float w = sprite->texW, fullH = sprite->texH;
  if (hotY > 0.0f) {
    // The root row hardly moves; the swing grows linearly to the full
    // amplitude at the top row.
    float h = amplitude;
    // Rows stop at the picture's height, so a hot spot below the picture does not read texels past
    // its end.
    const float rows = std::min({hotY, fullH, static_cast<float>(kMaxAlgaeRows)});
    for (int g = 0; static_cast<float>(g) < rows; ++g) {
      const float fg = static_cast<float>(g);
      // hotY cancels out, leaving one full wave per 256 rows for a plant of any height. The
      // division is sound because hotY is above 0 in this branch.
      const float shift = std::sin((fg + wavePhase) * kPi * hotY / (hotY * 0.5f) / 256.0f) * h;
      DrawSlice(left + shift, top + fg, texelX, texelY + fg, w, 1.0f);
      // With amplitude 10 and hotY 100, row 0 swings by 10, row 50 by 5 and row 99 by 0.1.
      h -= amplitude / hotY;
    }
  }
  const float root = hotY > 0.0f ? hotY : 0.0f;
  // All below the root is one unmoved slice. With a hot spot at or above the top row, that slice
  // is the whole picture.
  if (fullH - root > 0.0f) DrawSlice(left, top + root, texelX, texelY + root, w, fullH - root);
}

void AlgaeObj::DrawSlice(float px, float py, float tx, float ty, float w, float h) {
  if (!sprite || !m_engine || !sprite->quad.tex) return;
  const int texW = m_engine->GetTextureWidth(sprite->quad.tex, false);
  const int texH = m_engine->GetTextureHeight(sprite->quad.tex, false);
  // Both sizes are divisors below, so a texture without a size is not drawn.
  if (texW <= 0 || texH <= 0) return;
  const float W = static_cast<float>(texW), H = static_cast<float>(texH);
  // Whole pixels: a one-texel row then covers exactly one pixel row and its
  // texel centres meet the pixel centres, so rows neither bleed nor shimmer.
  const float l = std::floor(px + 0.5f), t = std::floor(py + 0.5f);
  vornQuad q;
  const float xs[4] = {l, l + w, l + w, l};
  const float ys[4] = {t, t, t + h, t + h};
  // Texels become fractions of the whole texture: tx 64 in a texture 256 wide gives 0.25. Corners
  // run from top left to top right, bottom right and bottom left.
  const float us[4] = {tx / W, (tx + w) / W, (tx + w) / W, tx / W};
  const float vs[4] = {ty / H, ty / H, (ty + h) / H, (ty + h) / H};
  for (int i = 0; i < 4; ++i) q.v[i] = vornVertex{xs[i], ys[i], 0.5f, 0xFFFFFFFFu, us[i], vs[i]};
  q.tex = sprite->quad.tex;
  q.blend = sprite->quad.blend;
  m_engine->DrawQuad(&q);
}

vornVec3& AlgaeObj::GetPosition(vornVec3& out) {
  out = vornVec3(x, row, depth);
  return out;
}

vornVec3& AlgaeObj::GetBounds(vornVec3& out) {
  if (!sprite) return AquaObj::GetBounds(out);
  out = vornVec3(x - hotX, x - hotX + sprite->texW, hotY);
  return out;
}

// ---- BubbleObj -------------------------------------------------------------

BubbleObj::BubbleObj(float px, float height, float d, float s, int firstDelayMs, int shortestMs, int longestMs)
    : AquaObj(AQUA_DECOR),
      x(px),
      row(ProjectDepth(height, d)),
      depth(d),
      lastBurst(vornTickCount()),
      firstDelay(std::max(firstDelayMs, 0)),
      shortest(std::max(shortestMs, 0)),
      longest(std::max(longestMs, 0)),
      size(s) {
  vornApplyEngineOverride(m_engine);
  // The interval range comes from the script: keep it a range.
  if (shortest > longest) std::swap(shortest, longest);
  // The first wait counts from the object's creation, since lastBurst was set there; later waits
  // are drawn from the range. A script range of 9000 to 3000 has been turned into 3000 to 9000 by
  // now.
  interval = firstDelay;
}

BubbleObj::~BubbleObj() { delete burst; }

void BubbleObj::Update(float dt, AquaList&) {
  // A running burst blocks the next one even when the interval is over, so the real gap is the
  // longer of the interval and the burst's life.
  if (burst && !burst->Update(dt)) return;  // bubbles still rising
  const uint32_t now = vornTickCount();
  // The unsigned difference survives the wrap of the tick count. It is compared in 64 bits because
  // 3000000000 ms would turn negative in 32.
  if (static_cast<int64_t>(now - lastBurst) > static_cast<int64_t>(interval)) {
    // The finished burst is kept, empty, until this point; on the first pass the pointer is null
    // and the delete does nothing.
    delete burst;
    burst = new Bubbles(x, row, size);
    interval = m_engine ? m_engine->RandomInt(shortest, longest) : shortest;
    lastBurst = now;
    if (m_engine) m_engine->PlayStreamOnce("bubbles.ogg", g_profile.soundVolume);
  }
}

void BubbleObj::Render() {
  if (burst) burst->Render();
}

vornVec3& BubbleObj::GetPosition(vornVec3& out) {
  out = vornVec3(x, row, depth);
  return out;
}
