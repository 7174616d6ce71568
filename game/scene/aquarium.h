// The one aquarium scene: a background picture and the depth-sorted list of
// scene objects, loaded by section name from "aquariums.vma".
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/scene/aqua_obj.h"

class vornSprite;
class vornTokenizer;

// One object line of a scene section, with its values as read. Names are cut
// to 63 characters.
struct SceneLine {
  int keyword = 0;      // tokenizer kind: CAUSTIC 49 ... CRAB 59
  char name[64] = {};   // sprite, texture or model name (STATIC, SHADOW, ALGAE, FISH)
  float f[5] = {};      // the float values in line order
  int i[3] = {};        // the integer values in line order
  bool flag = false;    // STATIC's flip
};

// Makes the objects of scene lines; the default one makes the game's classes.
// Tests put a recording one in its place.
class SceneFactory {
 public:
  virtual ~SceneFactory() = default;
  // Appends the objects the line makes (none, one, or a FISH line's school).
  virtual void Create(const SceneLine& line, AquaList& out) = 0;
};

// The factory cAquarium::Load uses; null puts the default one back.
void SetSceneFactory(SceneFactory* factory);
SceneFactory& CurrentSceneFactory();

class cAquarium : public vornBasic {
 public:
  cAquarium();
  ~cAquarium() override;
  cAquarium(const cAquarium&) = delete;
  cAquarium& operator=(const cAquarium&) = delete;

  void Clear();
  void Add(AquaObj* obj);
  void Load(const char* sceneName);
  // Builds the named scene from a scene script held in memory (what Load does
  // once the file is read); the text is not kept.
  void LoadText(const char* sceneName, const char* text, int length);
  void Update(float dt);
  void Render();
  void RenderAll();
  AquaObj* FindByType(int32_t code);

  AquaList& Objects() { return m_objects; }
  vornSprite* Background() { return m_background; }

 private:
  void LoadSection(vornTokenizer& t);
  // Checks a line's names and values, then has the factory make its objects.
  void AddLine(SceneLine& line, int nameLength, bool finite, int lineNo);

  vornSprite* m_background = nullptr;
  AquaList m_objects;
  std::vector<std::pair<float, AquaObj*>> m_sortScratch;  // kept between frames
};
