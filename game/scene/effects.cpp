/*
 * Runs the short scenes of six effect objects that share one pattern. A constructor makes the
 * object's own copies of shared art and draws its random values; Update then advances position,
 * timers and, in the larger ones, a numbered state; Render draws from those fields without
 * changing the state. Update raises the dead flag when the show is over, except for the pearl,
 * which is ended from outside through SetDead. Depths of the chip, jellyfish, coin and pearl also
 * pass through the shared counters in g_effectDepth, so creation order affects them.
 */
#include "game/scene/effects.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "engine/particles/particle_effect.h"
#include "engine/res/res_mgr.h"
#include "engine/util/engine_override.h"
#include "game/app/app_globals.h"
#include "game/profile/profile_files.h"
#include "game/scene/scene_look.h"

EffectDepthCounters g_effectDepth;

void ResetEffectDepthCounters() { g_effectDepth = EffectDepthCounters(); }

namespace {

// The class counter steps by 0.001 and starts again past 1; that object keeps
// the given depth.
float CreepDepth(float& counter, float depth) {
  // Two objects made in turn at depth 300 get 299.999 and 299.998, so the later one lies slightly
  // nearer to zero. The step happens before the subtraction, so even the first object is moved off
  // the given depth.
  counter += 0.001f;
  if (counter > 1.0f) counter = 0.0f;
  return depth - counter;
}

// An owned, playing copy in opaque white; null for none.
vornAnimation* PlayingCopy(const vornAnimation* source) {
  if (!source) return nullptr;
  // The caller owns the copy and must delete it. Colour, frame and blend mode are set per object,
  // so working on the shared source would change other users of the same art.
  auto* a = new vornAnimation(*source);
  a->Play();
  a->SetColor(0xFFFFFFFFu, -1);
  return a;
}

vornSprite* CopyOf(const vornSprite* source) { return source ? new vornSprite(*source) : nullptr; }

// Without an engine the result is the low end, not a middle value: a coin's driftX becomes -20.
// Each call with an engine takes a draw from the generator, so reordering calls changes the values
// that follow.
float Random(c_VORN* e, float lo, float hi) { return e ? e->RandomFloat(lo, hi) : lo; }

// Draws a sprite with an alpha; a missing one draws nothing.
void DrawWithAlpha(vornSprite* s, float alpha, float x, float y, float angle, float scale) {
  if (!s) return;
  // The colour stays on the sprite after drawing. One glow is drawn several times a frame with
  // different alphas, so it has to be set again before each draw.
  s->SetColor(SceneAlphaColor(alpha), -1);
  s->DrawTransformed(x, y, angle, scale, scale);
}

// Lowers a value by rate per second; true once it is down to zero, where it
// stays.
bool FadedOut(float& value, float rate, float dt) {
  // The test is strict: a value that lands exactly on zero reports false, and true comes on the
  // next call with a positive dt. At rate 2 a value of 1 takes about half a second.
  value -= rate * dt;
  if (value < 0.0f) {
    value = 0.0f;
    return true;
  }
  return false;
}

// The pearl, the treasure and the key take one footprint: 64 wide, 55 tall.
vornVec3 TreasureBounds(float x) { return vornVec3(x - 32.0f, x + 32.0f, 55.0f); }

// The treasure and its key share their key animation, their ray glow and a
// little random spread in depth and spin.
void TakeKeyAndGlow(c_VORN* e, vornAnimation*& key, vornSprite*& glow, float& depth, float& glowAngle,
                    float& secondAngle) {
  key = PlayingCopy(SceneNeed(g_resMgr ? g_resMgr->GetAnimation("key") : nullptr, "animation", "key"));
  glow = CopyOf(SceneNeed(g_resMgr ? g_resMgr->GetSprite("RayGlow") : nullptr, "sprite", "RayGlow"));
  // This adds to depth, so the caller must have set it first; both constructors do so in their
  // initializer lists. The three draws keep the order depth, glowAngle, secondAngle.
  depth += Random(e, -7.0f, 7.0f);
  glowAngle = Random(e, 0.0f, 1.0f);
  secondAngle = Random(e, 0.0f, 1.0f);
}

}  // namespace

// ---- BubbleChipObj -----------------------------------------------------------

BubbleChipObj::BubbleChipObj(float px, float py, float d, const vornAnimation* source)
    : AquaObj(AQUA_CHIP), x(px), y(py), depth(CreepDepth(g_effectDepth.chip, d)) {
  vornApplyEngineOverride(m_engine);
  chip = PlayingCopy(source);
  if (chip) chip->quad.blend = ALPHABLEND;
  const vornSprite* bubble =
      SceneNeed(g_resMgr ? g_resMgr->GetSprite("bubbles") : nullptr, "sprite", "bubbles");
  // The carrier is made even when there is no chip to show, so Update and Render use it without a
  // null check.
  carrier = new Bubble(bubble, x, y, 4.0f);
  carrier->InitCarrier();
}

BubbleChipObj::~BubbleChipObj() {
  delete carrier;
  delete chip;
}

void BubbleChipObj::Update(float dt, AquaList&) {
  carrier->Update(dt);  // it never finishes the chip: the top edge does
  if (chip) chip->Update(dt);
  // The chip has no motion of its own. It takes the place the bubble reached in this same frame,
  // which is why the carrier is updated first.
  x = carrier->x;
  y = carrier->y;
  // Written as a negated test so that a NaN row also ends the object. At y = 0 it still lives; at
  // -0.1 it is dead.
  dead = !(y >= 0.0f);
}

void BubbleChipObj::Render() {
  // The chip goes first so that the bubble is drawn over it.
  if (chip) chip->Draw(x, y);
  carrier->Render();
}

vornVec3& BubbleChipObj::GetPosition(vornVec3& out) {
  out = vornVec3(x, y, depth);
  return out;
}

// ---- Meduse2Obj --------------------------------------------------------------

Meduse2Obj::Meduse2Obj(float px, float py, float d)
    : AquaObj(AQUA_JELLYFISH), x(px), y(py), depth(CreepDepth(g_effectDepth.jellyfish, d)) {
  // Comes before the random draws below, which all go through m_engine.
  vornApplyEngineOverride(m_engine);
  animation = PlayingCopy(SceneNeed(g_resMgr ? g_resMgr->GetAnimation("aniMeduza") : nullptr, "animation",
                                    "aniMeduza"));
  amplitude = Random(m_engine, 5.0f, 15.0f);
  driftX = Random(m_engine, -1.0f, 1.0f);
  driftY = Random(m_engine, -1.0f, 1.0f);
}

Meduse2Obj::~Meduse2Obj() { delete animation; }

void Meduse2Obj::Update(float dt, AquaList&) {
  timer += dt;
  // About once a second each drift component is nudged by at most 0.1, so the course bends slowly.
  // A drift of 0.5 means 50 pixels per second, because the moves below multiply by 100.
  if (timer > 1.0f) {
    driftX += Random(m_engine, -0.1f, 0.1f);
    driftY += Random(m_engine, -0.1f, 0.1f);
    timer = 0.0f;
  }
  x += driftX * dt * 100.0f;
  y += driftY * dt * 100.0f;
  if (y < 100.0f || y > 650.0f) driftY = -driftY * 0.5f;
  // The margin is 64 pixels on both sides of a 1024-wide scene, so the jellyfish is not cut off at
  // the edge. The negated range also catches a NaN x.
  dead = !(x >= -64.0f && x <= 1088.0f);
  // The bob follows the horizontal speed and its sign.
  phase += driftX * dt * 10.0f;
  if (animation) animation->Update(dt);
}

void Meduse2Obj::Render() {
  // The bob is added only for drawing. GetPosition reports y without it, so the reported place can
  // differ from the drawn one by up to amplitude, 5 to 15 pixels.
  if (animation) animation->Draw(x, y + std::cos(phase) * amplitude);
}

vornVec3& Meduse2Obj::GetPosition(vornVec3& out) {
  out = vornVec3(x, y, depth);
  return out;
}

// ---- MonetObj ----------------------------------------------------------------

MonetObj::MonetObj(float px, float py, float d, const vornAnimation* coin)
    : AquaObj(AQUA_CHIP), x(px), y(py), depth(CreepDepth(g_effectDepth.coin, d)) {
  vornApplyEngineOverride(m_engine);
  animation = PlayingCopy(coin);
  if (animation) {
    animation->secondsPerFrame = 1.0f / 30.0f;
    animation->quad.blend = ALPHABLEND;
  }
  // The start speed must be above zero: Update increases it in proportion to itself, and from zero
  // the coin would hang in the air.
  fallSpeed = Random(m_engine, 1.0f, 15.0f);
  driftX = Random(m_engine, -20.0f, 20.0f);
}

MonetObj::~MonetObj() { delete animation; }

void MonetObj::Update(float dt, AquaList&) {
  y += fallSpeed * dt;
  // Growth is exponential, a factor of 1 + 10 * dt per frame. At dt = 0.02 a speed of 10 becomes
  // 12, then 14.4.
  fallSpeed += fallSpeed * dt * 10.0f;
  // The floor line is the screen row of height zero at this depth. Spinning and sideways drift
  // happen only above it, so the early return keeps the landing code below from running in the
  // air.
  if (y <= ProjectDepth(0.0f, depth)) {
    if (animation) animation->Update(dt);
    x += driftX * dt;
    return;
  }
  // Lying where it crossed the line, on one of the flat frames.
  fallSpeed = 0.0f;
  // The playing flag doubles as a latch: the flat frame is drawn at random once, on landing, and
  // clearing the flag stops a new choice each frame.
  if (animation && animation->playing) {
    animation->SetFrame(m_engine ? m_engine->RandomInt(19, 20) : 19);
    animation->Update(dt);
    animation->playing = false;
  }
  // Time counts only from landing. After 10 seconds opacity drops by 1 per second, so the coin
  // goes about 11 seconds after it lands.
  timer += dt;
  if (timer > 10.0f) {
    opacity -= dt;
    if (!(opacity >= 0.0f)) {
      opacity = 0.0f;
      dead = true;
    }
  }
}

// The angle is half pi, a quarter turn.
void MonetObj::Render() { DrawWithAlpha(animation, opacity, x, y, 1.5707964f, 1.0f); }

vornVec3& MonetObj::GetPosition(vornVec3& out) {
  out = vornVec3(x, y, depth);
  return out;
}

// ---- HiddenPearlObj ----------------------------------------------------------

HiddenPearlObj::HiddenPearlObj(float px, float py, float d) : AquaObj(AQUA_TREASURE), x(px), y(py) {
  vornApplyEngineOverride(m_engine);
  pearl = CopyOf(SceneNeed(g_resMgr ? g_resMgr->GetSprite("HiddenPearl") : nullptr, "sprite", "HiddenPearl"));
  glow = CopyOf(SceneNeed(g_resMgr ? g_resMgr->GetSprite("RayGlow") : nullptr, "sprite", "RayGlow"));
  // Borrowed from the resource manager, not copied, so the destructor must leave it alone.
  shadow = SceneNeed(g_resMgr ? g_resMgr->GetSprite("fish_shadow") : nullptr, "sprite", "fish_shadow");
  // The creep first, then a random spread; the other draws follow in order.
  depth = CreepDepth(g_effectDepth.pearl, d);
  depth += Random(m_engine, -7.0f, 7.0f);
  finalScale = Random(m_engine, 0.6f, 0.8f);
  glowAngle = Random(m_engine, 0.0f, 1.0f);
  spiralAngle = Random(m_engine, 0.0f, 1.0f);
  fallSpeed = Random(m_engine, 1.0f, 15.0f);
  driftX = Random(m_engine, -60.0f, 60.0f);
  bubbles = new vornParticleEffect("particle4.psfv", SceneNeed(g_resMgr ? g_resMgr->GetAnimation("bubbles") : nullptr, "animation", "bubbles"));
  bubbles->Curve(CURVE_AREA_WIDTH).keys[0].value = 32.0f;
  bubbles->Curve(CURVE_AREA_HEIGHT).keys[0].value = 32.0f;
  if (m_engine) m_engine->PlayStreamOnce("0.ogg", g_profile.soundVolume);
}

HiddenPearlObj::~HiddenPearlObj() {
  delete bubbles;
  delete glow;
  delete pearl;
}

void HiddenPearlObj::Update(float dt, AquaList&) {
  bubbles->Update(dt);
  // Both angles advance in every state, so the glow keeps turning while the pearl waits.
  glowAngle += 2.0f * dt;
  spiralAngle += 10.0f * dt;
  switch (state) {
    case 0:
      glowAlpha = std::min(glowAlpha + 8.0f * dt, 1.0f);
      // Scale decides how long this state lasts. From 0.1 to a finalScale of 0.7 takes 0.3 seconds
      // at 2 per second, and radius is then about 15, well below its cap. The offset has equal
      // parts, so the pearl circles about 21 pixels from x, y.
      radius = std::min(radius + 50.0f * dt, 100.0f);
      offset = vornVec2(radius, radius).Rotate(-spiralAngle);
      scale += 2.0f * dt;
      if (scale > finalScale) {
        scale = finalScale;
        state = 1;
        bubbles->StartAt(x, y);
      }
      break;
    case 1: {
      // The spiral closes in while the pearl falls, bringing the drawn pearl back to x, y. A
      // radius of 15 is used up in under 0.4 seconds.
      radius = std::max(radius - 40.0f * dt, 0.0f);
      offset = vornVec2(radius, radius).Rotate(-spiralAngle);
      y += dt * fallSpeed;
      fallSpeed += fallSpeed * 10.0f * dt;
      x += dt * driftX;
      // The pearl's centre rests above the floor line by 43 times its scale: at scale 0.7 that is
      // about 30 pixels.
      const float rest = ProjectDepth(0.0f, depth) - scale * 43.0f;
      if (!(y <= rest)) {  // landed (or lost its place: put it on the floor)
        y = rest;
        state = 2;
        bubbles->Stop(false);
      }
      // Also runs on the landing frame, after y was set to rest, so the effect is left at the
      // resting place.
      bubbles->MoveTo(x, y, false);
      break;
    }
    case 2:
      // State 3 is what IsWaiting reports, so the pearl becomes available only after the glow has
      // faded, about a second after landing.
      if (FadedOut(glowAlpha, 1.0f, dt)) state = 3;
      break;
    default:
      break;  // waiting: the heroine moves it and carries it off
  }
}

void HiddenPearlObj::Render() {
  // The spiral offset is for drawing only; GetPosition, the shadow and the bubble effect use plain
  // x, y.
  const float px = x + offset.x, py = y + offset.y;
  DrawWithAlpha(glow, glowAlpha, px, py, glowAngle, 3.0f * scale);
  DrawWithAlpha(glow, glowAlpha, px, py, 1.5f * glowAngle, 2.7f * scale);
  if (pearl) pearl->DrawTransformed(px, py, 0.0f, scale, scale);
  bubbles->Render();
  // A sparkle on the pearl's shoulder.
  DrawWithAlpha(glow, 1.0f, px - 20.0f * scale, py - 20.0f * scale, -2.0f * glowAngle, scale);
}

void HiddenPearlObj::RenderShadow() {
  // Alpha falls by 1/255 per pixel of height: 51 pixels above the line gives 0.8, and 255 or more
  // gives nothing. SceneFinite comes before the clamp because a clamp lets NaN through.
  const float floor = ProjectDepth(0.0f, depth);
  // Clearer as the pearl comes down to the floor line.
  const float a = std::clamp(SceneFinite(1.0f - (floor - y) / 255.0f, 0.0f), 0.0f, 1.0f);
  DrawWithAlpha(shadow, a, x, floor, 0.0f, scale);
}

vornVec3& HiddenPearlObj::GetPosition(vornVec3& out) { return out = vornVec3(x, y, depth); }

// The box holds the left edge in x, the right edge in y and the height in z. An object at 500
// gives 468, 532 and 55.
vornVec3& HiddenPearlObj::GetBounds(vornVec3& out) { return out = TreasureBounds(x); }

// ---- SundukObj ---------------------------------------------------------------

SundukObj::SundukObj(float px, float py, float d)
    : AquaObj(AQUA_TREASURE), x(px), y(py), depth(d), keyOffset(px > 512.0f ? -64.0f : 64.0f) {
  vornApplyEngineOverride(m_engine);
  if (const vornAnimation* source = SceneNeed(g_resMgr ? g_resMgr->GetAnimation("sunduk") : nullptr, "animation", "sunduk")) {
    // Copied here and not through PlayingCopy because the chest must stand still on a chosen
    // frame.
    chest = new vornAnimation(*source);
    chest->SetFrame(1);  // closed
    chest->playing = false;
    chest->SetColor(0xFFFFFFFFu, -1);
  }
  TakeKeyAndGlow(m_engine, key, glow, depth, glowAngle, secondAngle);
  if (m_engine) m_engine->PlayStreamOnce("7.ogg", g_profile.soundVolume);
}

SundukObj::~SundukObj() {
  delete glow;
  delete key;
  delete chest;
}

void SundukObj::Update(float dt, AquaList&) {
  if (key) key->Update(dt);
  glowAngle += 2.0f * dt;
  secondAngle += 10.0f * dt;
  switch (state) {
    case 0:
      glowAlpha = std::min(glowAlpha + 5.0f * dt, 1.0f);
      // The key slides in from the side nearer the middle.
      if (x > 512.0f) {
        // From -64 to -10 at 50 per second takes about 1.1 seconds; the other branch mirrors it
        // from 64 to 10. The side cannot change on the way, since Update leaves x alone.
        keyOffset += 50.0f * dt;
        if (keyOffset > -10.0f) state = 1;
      } else {
        keyOffset -= 50.0f * dt;
        if (!(keyOffset >= 10.0f)) state = 1;
      }
      break;
    case 1:
      if (FadedOut(glowAlpha, 2.0f, dt)) {
        state = 2;
        if (m_engine) m_engine->PlayStreamOnce("6.ogg", g_profile.soundVolume);
        if (chest) chest->SetFrame(0);  // open
        // Negative is upward. Times 80 it starts at 800 pixels per second, and gaining 50 per
        // second it reaches zero after 0.2 seconds, so the chest rises about 80 pixels before it
        // falls.
        jumpSpeed = -10.0f;
        timer = 0.0f;
      }
      break;
    case 2: {
      glowAlpha = std::min(glowAlpha + 8.0f * dt, 1.0f);
      // Grows in proportion to itself, from 0.45 to the cap of 0.8 in roughly 0.6 seconds. The
      // floor below is computed from the new scale, so the chest rests higher as it grows.
      scale = std::min(scale + scale * dt, 0.8f);
      y += dt * 80.0f * jumpSpeed;
      jumpSpeed += 50.0f * dt;
      const float floor = ProjectDepth(0.0f, depth) - scale * 43.0f;
      if (!(y <= floor)) {
        y = floor;
        state = 3;
      }
      break;
    }
    case 3:
      if (FadedOut(glowAlpha, 1.0f, dt)) state = 4;
      break;
    case 4:
      timer += dt;
      if (timer > 20.0f) state = 5;
      break;
    case 5:
      // This state can also be entered through SetState. Opacity is still 1 then, because only
      // this state lowers it, so the fade takes half a second either way.
      opacity -= 2.0f * dt;
      if (!(opacity >= 0.0f)) {
        opacity = 0.0f;
        state = 6;
        dead = true;
      }
      break;
    default:
      break;
  }
}

void SundukObj::Render() {
  const bool right = x > 512.0f;
  const float c = right ? 16.0f : 2.0f;
  const bool shining = state == 2 || state == 3;
  // The chest is mirrored in the right half of the scene, and the shift c, 16 or 2, goes with the
  // flip.
  if (chest) chest->SetFlip(right, false, false);
  if (shining) {
    // Two copies at half alpha turn in opposite directions behind the chest, centred 83 times the
    // scale above y.
    DrawWithAlpha(glow, glowAlpha * 0.5f, x - 10.0f + c, y - scale * 83.0f, glowAngle, 12.0f * scale);
    DrawWithAlpha(glow, glowAlpha * 0.5f, x - 10.0f + c, y - scale * 83.0f, -glowAngle, 12.0f * scale);
  }
  if (chest) {
    chest->quad.blend = ALPHABLEND;
    DrawWithAlpha(chest, opacity, x + c, y + 13.0f, 0.0f, scale);
    if (shining) {
      // Drawn again adding: it shines while it jumps.
      chest->quad.blend = 0;
      DrawWithAlpha(chest, glowAlpha * 0.5f, x + c, y + 13.0f, 0.0f, scale);
      chest->quad.blend = ALPHABLEND;
    }
  }
  // Drawn last, so the key lies over the chest. It shares glowAlpha with its glow and therefore
  // appears and vanishes with it.
  if (state == 0 || state == 1) {
    DrawWithAlpha(glow, glowAlpha, x + keyOffset, y, glowAngle, 1.2f);
    DrawWithAlpha(glow, glowAlpha, x + keyOffset, y, -glowAngle, 1.2f);
    DrawWithAlpha(key, glowAlpha, x + keyOffset, y, 0.0f, 0.6f);
  }
}

vornVec3& SundukObj::GetPosition(vornVec3& out) { return out = vornVec3(x, y, depth); }

vornVec3& SundukObj::GetBounds(vornVec3& out) { return out = TreasureBounds(x); }

// ---- KeyObj ------------------------------------------------------------------

KeyObj::KeyObj(float px, float py, float d, float tx, float ty)
    : AquaObj(AQUA_KEY), x(px), y(py), depth(d), targetX(tx), targetY(ty) {
  vornApplyEngineOverride(m_engine);
  TakeKeyAndGlow(m_engine, key, glow, depth, glowAngle, secondAngle);
}

KeyObj::~KeyObj() {
  delete glow;
  delete key;
}

void KeyObj::Update(float dt, AquaList&) {
  if (key) key->Update(dt);
  glowAngle += 2.0f * dt;
  secondAngle += 10.0f * dt;
  switch (state) {
    case 0:
      // This state lasts one Update and serves to play the sound once, when the key first moves
      // and not when it is built.
      state = 1;
      if (m_engine) m_engine->PlayStreamOnce("7.ogg", g_profile.soundVolume);
      timer = 0.0f;
      break;
    case 1:
      glowAlpha = std::min(glowAlpha + 8.0f * dt, 1.0f);
      // Growth from 1 to 1.5 takes about 0.2 seconds.
      scale += 2.0f * dt * scale;
      if (scale > 1.5f) {
        scale = 1.5f;
        state = 2;
      }
      break;
    case 2:
      if (FadedOut(glowAlpha, 1.0f, dt)) state = 3;
      break;
    case 3:
      opacity -= 3.0f * dt;
      scale -= 2.0f * dt * scale;
      // Opacity normally ends this state, after a third of a second. Scale shrinks by a share of
      // itself, so it turns negative only for a dt above half a second.
      if (!(opacity >= 0.0f && scale >= 0.0f)) {
        scale = 0.0f;
        opacity = 0.0f;
        state = 4;
        dead = true;
      }
      break;
    default:
      break;
  }
  // Toward the target by a share of the distance left each frame.
  vornVec2 p(x, y);
  // At dt = 0.1 a key 200 pixels away moves 20, then 18 of the remaining 180. It lives about 1.5
  // seconds, so it covers a little over three quarters of the way and fades before arriving.
  p.MoveToward(p.DistanceTo(targetX, targetY) * dt, targetX, targetY);
  x = p.x;
  y = p.y;
}

void KeyObj::Render() {
  DrawWithAlpha(glow, glowAlpha, x, y, glowAngle, 5.0f * scale);
  if (key) {
    key->quad.blend = ALPHABLEND;
    DrawWithAlpha(key, opacity, x, y, 0.0f, scale);
  }
}

vornVec3& KeyObj::GetPosition(vornVec3& out) { return out = vornVec3(x, y, depth); }

vornVec3& KeyObj::GetBounds(vornVec3& out) { return out = TreasureBounds(x); }
