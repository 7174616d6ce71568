#include "game/scene/scene_factory.h"

#include <cstdio>

#include "engine/script/vorn_tokenizer.h"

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
    default:
      std::fprintf(stderr, "aquarium: no scene object is made by keyword %d; line skipped\n", line.keyword);
      return;
  }
}

// The makers below are where the scene classes are constructed; until a
// class is linked in, its lines add nothing to the scene.

// CausticObj(y = f[0], alpha = i[0], already 0..255)
void DefaultSceneFactory::MakeCaustic(const SceneLine&, AquaList&) {}

// SunRayObj(x = f[0], angle in degrees = f[1])
void DefaultSceneFactory::MakeSunRay(const SceneLine&, AquaList&) {}

// StaticObj(name, x = f[0], height = f[1], depth = f[2], scale = f[3], flip = flag)
void DefaultSceneFactory::MakeStatic(const SceneLine&, AquaList&) {}

// ShadowObj(name, x = f[0], height = f[1], depth = f[2])
void DefaultSceneFactory::MakeShadow(const SceneLine&, AquaList&) {}

// AlgaeObj(name, x = f[0], height = f[1], depth = f[2], amplitude = f[3])
void DefaultSceneFactory::MakeAlgae(const SceneLine&, AquaList&) {}

// i[0] == 0: one FishObj(name + ".vbm"); i[0] > 0: that many SmallFishObj;
// the loader drops negative counts and caps large ones.
void DefaultSceneFactory::MakeFish(const SceneLine&, AquaList&) {}

// BubbleObj(x = f[0], height = f[1], depth = f[2], size = f[3], first = i[0],
// shortest = i[1], longest = i[2]); 0 <= shortest <= longest.
void DefaultSceneFactory::MakeBubble(const SceneLine&, AquaList&) {}

// LorvaneObj(x = f[0], height = f[1], depth = f[2], scale = f[3])
void DefaultSceneFactory::MakeHeroine(const SceneLine&, AquaList&) {}

// OysterObj()
void DefaultSceneFactory::MakeOyster(const SceneLine&, AquaList&) {}

// CrabObj(x = f[0], height = f[1], depth = f[2])
void DefaultSceneFactory::MakeCrab(const SceneLine&, AquaList&) {}
