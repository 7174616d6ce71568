/*
 * Draws the pearls and the octopus of the level map. A pearl's Update tests the mouse and steps it
 * through popping, settling and flashing to rest; Render then uses the hover flag, size and ring
 * colour that Update left. The listener gets clicks from Update and captions from Render. Each
 * pearl owns its two strips, while the shadow sprite and the octopus animation are shared and not
 * deleted here.
 */
#include "game/scene/map_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/diag_log.h"
#include "engine/draw/anim_vaf.h"
#include "engine/draw/animation.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"

namespace {

constexpr int kFrame = 64;
constexpr float kHotX = 32.0f, kHotY = 39.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

uint32_t WhiteWithAlpha(float a) {
  // Takes 0 to 255, not a fraction. The clamp matters because converting a negative float to an
  // unsigned integer is undefined.
  const float c = std::clamp(a, 0.0f, 255.0f);
  return static_cast<uint32_t>(c) << 24 | 0xFFFFFFu;
}

vornAnimation* MakeStrip(const char* textureName, int frames, float fps) {
  vornTexture* texture = g_resMgr ? g_resMgr->GetTexture(textureName) : nullptr;
  // Said once: the map makes a pearl for every level.
  static bool s_reported = false;
  if (!texture && !s_reported) {
    vorn::DiagLog("map pearl: texture '%s' is missing; pearls are drawn without it", textureName);
    s_reported = true;
  }
  // Made even without a texture, so ring and pearl are never null and are used untested. The
  // caller owns it.
  auto* a = new vornAnimation(texture, frames, fps, 0.0f, 0.0f, kFrame, kFrame);
  a->hotX = kHotX;
  a->hotY = kHotY;
  return a;
}

}  // namespace

PearlObj::PearlObj(float px, float height, float pdepth, int index, float scaleFactor, int cup, PearlListener* map)
    : AquaObj(AQUA_PEARL), x(px), depth(pdepth), levelIndex(index), cupFrame(std::clamp(cup, 0, 3)), m_map(map) {
  float projected = 1.0f;
  y = ProjectDepth(height, pdepth, &projected);
  scale = projected * scaleFactor;
  ring = MakeStrip("pearls_sel", 12, 30.0f);
  ring->SetMode(VORN_ANIM_LOOP);
  ring->Play();
  pearl = MakeStrip("pearls", 4, 0.0f);
  pearl->SetFrame(cupFrame);
  SetState(kPopping);
  m_shadow = g_resMgr ? g_resMgr->GetSprite("fish_shadow") : nullptr;
}

PearlObj::~PearlObj() {
  delete ring;
  delete pearl;
}

// Popping starts again from size 0; vanishing leaves pop alone, so the pearl shrinks from the size
// it has.
void PearlObj::SetState(int newState) {
  state = newState;
  if (newState == kPopping) {
    bounce = pop = fade = 0.0f;
    bounceSpeed = -1.6f;
    ringColor = 0x00FFFFFFu;
  } else if (newState == kVanishing) {
    bounce = fade = bounceSpeed = 0.0f;
    ringColor = kWhite;
  }
}

void PearlObj::Update(float dt, AquaList&) {
  ring->Update(dt);
  float mx = 0.0f, my = 0.0f;
  m_engine->GetMousePosition(&mx, &my);
  // Hover and clicks work in every state, over a square reaching 15 scaled pixels each way from
  // the centre.
  hovered = std::fabs(x - mx) < scale * 15.0f && std::fabs(y - my) < scale * 15.0f;
  if (hovered && m_engine->WasKeyPressed(1) && m_map) m_map->SelectLevel(levelIndex);
  switch (state) {
    case kPopping:
      // The size overshoots to 1 in 0.2 s, then settles to 0.8 in another 0.1 s.
      pop += dt * 5.0f;
      if (pop > 1.0f) state = kSettling;
      break;
    case kSettling:
      pop -= dt * 2.0f;
      if (pop < 0.8f) state = kFlashing;
      break;
    case kFlashing:
    case kVanishing:
      // From 0.8 the pearl shrinks to nothing in 0.2 s. The flash runs on to 0.5 s, and the pearl
      // then rests at size 0, unseen.
      if (state == kVanishing) pop = std::max(0.0f, pop - dt * 4.0f);
      fade += dt * 2.0f;
      if (fade > 1.0f)
        state = kResting;
      else
        ringColor = WhiteWithAlpha(std::trunc(255.0f - 255.0f * fade));
      break;
    default:
      break;
  }
  // Per frame, as the pop-up jump was tuned.
  bounceSpeed += dt * 10.0f;
  // At 60 frames a second the start speed of -1.6 gives a jump of about 7 units, which Render
  // multiplies by scale and pop.
  bounce -= bounceSpeed;
  if (bounce < 0.0f) bounce = 0.0f;
  if (m_engine->WasKeyPressed('B'))
    SetState(kPopping);
  else if (m_engine->WasKeyPressed('V'))
    SetState(kVanishing);
}

void PearlObj::Render() {
  const float dx = x, dy = y - scale * bounce * pop, s = pop * scale;
  if (state != kResting && m_shadow) {
    // The shadow keeps the ground row while the pearl jumps; its shared sprite needs the colour
    // set each time.
    m_shadow->SetColor(0x5FFFFFFFu, -1);
    m_shadow->DrawTransformed(x, y + scale * 8.0f * pop * 0.4f, 0.0f, s * 0.4f, 0.0f);
  }
  pearl->DrawTransformed(dx, dy, 0.0f, s, 0.0f);
  if (hovered) {
    ring->SetColor(kWhite, -1);
    ring->DrawTransformed(dx, dy, 0.0f, s, 0.0f);
    char key[32];
    // Level index 0 asks for "LevelName_01".
    std::snprintf(key, sizeof key, "LevelName_%02d", levelIndex + 1);
    const char* text = g_resMgr ? g_resMgr->GetText(key) : "";
    // Sent again on every frame drawn under the mouse, not just when the hover begins.
    if (m_map) m_map->SetHoverLabel(text, static_cast<int>(std::trunc(x + 20.0f)), static_cast<int>(std::trunc(y - 20.0f)));
  }
  if (state != kResting) {
    // Set again because the hover pass may just have made the same ring white.
    ring->SetColor(ringColor, -1);
    ring->DrawTransformed(dx, dy, 0.0f, s, 0.0f);
  }
}

vornVec3& PearlObj::GetPosition(vornVec3& out) {
  out = vornVec3(x, y, depth);
  return out;
}

OsminogObj::OsminogObj(float x, float height, float depth)
    : AquaObj(AQUA_OCTOPUS), m_x(x), m_y(ProjectDepth(height, depth)), m_depth(depth) {
  // Taken from the resource manager rather than copied, so there is no destructor to free it.
  m_anim = g_resMgr ? g_resMgr->GetVAF("osmi") : nullptr;
  if (m_anim)
    m_anim->Play();
  else
    vorn::DiagLog("map: VAF 'osmi' is missing; the octopus is not drawn");
}

void OsminogObj::Render() {
  if (m_anim) m_anim->Draw(m_x, m_y);
}

void OsminogObj::Update(float dt, AquaList&) {
  if (m_anim) m_anim->Update(dt);
}

vornVec3& OsminogObj::GetPosition(vornVec3& out) {
  out = vornVec3(m_x, m_y, m_depth);
  return out;
}
