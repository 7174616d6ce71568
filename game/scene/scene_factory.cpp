#include "game/scene/scene_factory.h"

#include <cstdio>

#include "engine/core/diag_log.h"
#include "engine/script/vorn_tokenizer.h"
#include "game/scene/crab.h"
#include "game/scene/decor.h"
#include "game/scene/fish.h"
#include "game/scene/heroine.h"
#include "game/scene/menu_oyster.h"

namespace {

DefaultSceneFactory g_defaultFactory;
SceneFactory* g_factory = &g_defaultFactory;

}  // namespace

void SetSceneFactory(SceneFactory* factory) { g_factory = factory ? factory : &g_defaultFactory; }

SceneFactory& CurrentSceneFactory() { return *g_factory; }

const char* SceneKeywordName(int keyword) {
  for (const vornKeyword* k = g_tokenKeywords; k->text; ++k)
    if (k->kind == keyword && keyword >= VORN_TOK_AQUARIUM && keyword <= VORN_TOK_CRAB) return k->text;
  return "?";
}

void DefaultSceneFactory::Create(const SceneLine& line, AquaList& out) {
  switch (line.keyword) {
    case VORN_TOK_CAUSTIC: MakeCaustic(line, out); return;
    case VORN_TOK_SUN: MakeSunRay(line, out); return;
    case VORN_TOK_STATIC: MakeStatic(line, out); return;
    case VORN_TOK_SHADOW: MakeShadow(line, out); return;
    case VORN_TOK_ALGAE: MakeAlgae(line, out); return;
    case VORN_TOK_FISH: MakeFish(line, out); return;
    case VORN_TOK_BUBBLE: MakeBubble(line, out); return;
    case VORN_TOK_LORVANE: MakeHeroine(line, out); return;
    case VORN_TOK_OYSTER: MakeOyster(line, out); return;
    case VORN_TOK_CRAB: MakeCrab(line, out); return;
    default: vorn::DiagLog("aquarium: no scene object is made by keyword %d; line skipped", line.keyword); return;
  }
}

// The makers below construct the scene classes from the checked values.

// CausticObj(y = f[0], alpha = i[0], already 0..255)
void DefaultSceneFactory::MakeCaustic(const SceneLine& line, AquaList& out) {
  out.PushBack(new CausticObj(line.f[0], line.i[0]));
}

// SunRayObj(x = f[0], angle in degrees = f[1])
void DefaultSceneFactory::MakeSunRay(const SceneLine& line, AquaList& out) {
  out.PushBack(new SunRayObj(line.f[0], line.f[1]));
}

// StaticObj(name, x = f[0], height = f[1], depth = f[2], scale = f[3], flip = flag)
void DefaultSceneFactory::MakeStatic(const SceneLine& line, AquaList& out) {
  out.PushBack(new StaticObj(line.name, line.f[0], line.f[1], line.f[2], line.f[3], line.flag));
}

// ShadowObj(name, x = f[0], height = f[1], depth = f[2])
void DefaultSceneFactory::MakeShadow(const SceneLine& line, AquaList& out) {
  out.PushBack(new ShadowObj(line.name, line.f[0], line.f[1], line.f[2]));
}

// AlgaeObj(name, x = f[0], height = f[1], depth = f[2], amplitude = f[3])
void DefaultSceneFactory::MakeAlgae(const SceneLine& line, AquaList& out) {
  out.PushBack(new AlgaeObj(line.name, line.f[0], line.f[1], line.f[2], line.f[3]));
}

// i[0] == 0: one FishObj(name + ".vbm"); i[0] > 0: that many SmallFishObj;
// the loader drops negative counts and caps large ones.
void DefaultSceneFactory::MakeFish(const SceneLine& line, AquaList& out) {
  char file[sizeof line.name + 4];
  std::snprintf(file, sizeof file, "%s.vbm", line.name);
  if (line.i[0] == 0) {
    out.PushBack(new FishObj(file));
    return;
  }
  for (int n = 0; n < line.i[0]; ++n) out.PushBack(new SmallFishObj(file));
}

// BubbleObj(x = f[0], height = f[1], depth = f[2], size = f[3], first = i[0],
// shortest = i[1], longest = i[2]); 0 <= shortest <= longest.
void DefaultSceneFactory::MakeBubble(const SceneLine& line, AquaList& out) {
  out.PushBack(new BubbleObj(line.f[0], line.f[1], line.f[2], line.f[3], line.i[0], line.i[1], line.i[2]));
}

// LorvaneObj(x = f[0], height = f[1], depth = f[2], scale = f[3])
void DefaultSceneFactory::MakeHeroine(const SceneLine& line, AquaList& out) {
  out.PushBack(new LorvaneObj(line.f[0], line.f[1], line.f[2], line.f[3]));
}

// OysterObj()
void DefaultSceneFactory::MakeOyster(const SceneLine&, AquaList& out) {
  out.PushBack(new OysterObj());
}

// CrabObj(x = f[0], height = f[1], depth = f[2])
void DefaultSceneFactory::MakeCrab(const SceneLine& line, AquaList& out) {
  out.PushBack(new CrabObj(line.f[0], line.f[1], line.f[2]));
}
