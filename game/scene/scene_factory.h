// The game's own scene factory: one maker per scene-script keyword, so each
// object class is plugged in at one place.
#pragma once

#include "game/scene/aquarium.h"

class DefaultSceneFactory final : public SceneFactory {
 public:
  void Create(const SceneLine& line, AquaList& out) override;

  // The loader has checked the names these lines carry (declared sprite,
  // existing model file) and bounded the values before they get here.
  static void MakeCaustic(const SceneLine& line, AquaList& out);
  static void MakeSunRay(const SceneLine& line, AquaList& out);
  static void MakeStatic(const SceneLine& line, AquaList& out);
  static void MakeShadow(const SceneLine& line, AquaList& out);
  static void MakeAlgae(const SceneLine& line, AquaList& out);
  static void MakeFish(const SceneLine& line, AquaList& out);
  static void MakeBubble(const SceneLine& line, AquaList& out);
  static void MakeHeroine(const SceneLine& line, AquaList& out);
  static void MakeOyster(const SceneLine& line, AquaList& out);
  static void MakeCrab(const SceneLine& line, AquaList& out);
};

// The keyword's text ("STATIC", ...), or "?" for a kind that is none.
const char* SceneKeywordName(int keyword);
