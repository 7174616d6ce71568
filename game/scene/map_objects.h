// The level map's own scene objects: a pearl for each reached level, which
// shows the level's cup, glows and names the level under the mouse and
// reports a click; and the octopus, an animation playing in place.
#pragma once

#include "game/scene/aqua_obj.h"

class vornAnimation;
class vornAnimVAF;
class vornSprite;

// What a pearl reports to: the level map.
class PearlListener {
 public:
  virtual ~PearlListener() = default;
  // While the pearl is drawn under the mouse: its level's caption and where.
  virtual void SetHoverLabel(const char* text, int x, int y) = 0;
  virtual void SelectLevel(int levelIndex) = 0;
};

class PearlObj : public AquaObj {
 public:
  enum State : int { kPopping = 0, kVanishing = 1, kResting = 2, kSettling = 3, kFlashing = 4 };

  // cup: the frame of "pearls" to show (0 none, 1 bronze, 2 silver, 3 gold).
  PearlObj(float x, float height, float depth, int levelIndex, float scaleFactor, int cup, PearlListener* map);
  ~PearlObj() override;
  PearlObj(const PearlObj&) = delete;
  PearlObj& operator=(const PearlObj&) = delete;

  void SetState(int newState);

  void Render() override;
  void Update(float dt, AquaList& scene) override;
  vornVec3& GetPosition(vornVec3& out) override;

  int state = kPopping;
  float x = 0.0f;
  float y = 0.0f;  // screen row
  float depth = 0.0f;
  float scale = 1.0f;
  float pop = 0.0f;
  float bounce = 0.0f;
  float fade = 0.0f;
  float bounceSpeed = 0.0f;
  bool hovered = false;
  int levelIndex = 0;
  int cupFrame = 0;
  uint32_t ringColor = 0x00FFFFFFu;  // the flash's colour, set again before each draw
  vornAnimation* ring = nullptr;   // owned, over "pearls_sel"
  vornAnimation* pearl = nullptr;  // owned, over "pearls"

 private:
  PearlListener* m_map;
  vornSprite* m_shadow = nullptr;  // shared "fish_shadow"
};

class OsminogObj : public AquaObj {
 public:
  OsminogObj(float x, float height, float depth);

  void Render() override;
  void Update(float dt, AquaList& scene) override;
  vornVec3& GetPosition(vornVec3& out) override;

 private:
  vornAnimVAF* m_anim = nullptr;  // shared "osmi"
  float m_x, m_y, m_depth;
};
