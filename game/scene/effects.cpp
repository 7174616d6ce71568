#include "game/scene/effects.h"

#include <cmath>

#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "engine/util/engine_override.h"
#include "game/app/app_globals.h"
#include "game/scene/scene_look.h"

EffectDepthCounters g_effectDepth;

void ResetEffectDepthCounters() { g_effectDepth = EffectDepthCounters(); }

namespace {

// The class counter steps by 0.001 and starts again past 1; that object keeps
// the given depth.
float CreepDepth(float& counter, float depth) {
  counter += 0.001f;
  if (counter > 1.0f) counter = 0.0f;
  return depth - counter;
}

// An owned, playing copy in opaque white; null for none.
vornAnimation* PlayingCopy(const vornAnimation* source) {
  if (!source) return nullptr;
  auto* a = new vornAnimation(*source);
  a->Play();
  a->SetColor(0xFFFFFFFFu, -1);
  return a;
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
  x = carrier->x;
  y = carrier->y;
  dead = !(y >= 0.0f);
}

void BubbleChipObj::Render() {
  if (chip) chip->Draw(x, y);
  carrier->Render();
}

vornVec3& BubbleChipObj::GetPosition(vornVec3& out) {
  out = vornVec3(x, y, depth);
  return out;
}
