// The pieces of the two quieter game modes, living in the scene so that they
// are drawn in depth order with the decor: the findable items of a hidden-
// object level and the small oysters that are the cards of a memory level.
#pragma once

#include <cstdint>

#include "game/scene/aqua_obj.h"

class vornAnimation;
class vornSprite;

// One findable item. Found, it glows, swells and flies to the screen centre
// while it fades; hinted, it glows large on top of everything for 5 s.
class HOGObj : public AquaObj {
 public:
  // (x, y) is the picture's hot spot on the screen, used as given. The
  // list name is cut to 63 characters.
  HOGObj(float x, float y, float depth, float scale, const char* listName, const vornSprite* picture);
  ~HOGObj() override;
  HOGObj(const HOGObj&) = delete;
  HOGObj& operator=(const HOGObj&) = delete;

  const char* GetName() const { return m_name; }
  // 1 found, 4 retired, 5 hinted (restarts the hint time).
  void SetState(int32_t state);
  // Only in states 0 and 5, on the box fixed at creation (right and bottom
  // edges outside).
  bool HitTest(float x, float y) const;
  int32_t GetState() const { return m_state; }
  float GetScale() const { return m_scale; }

  void Render() override;
  void Update(float dt, AquaList& scene) override;
  bool IsDead() override { return m_dead; }
  vornVec3& GetPosition(vornVec3& out) override;
  vornVec3& GetBounds(vornVec3& out) override;
  bool IsOnTop() override { return m_state == 5; }

  // Grows by 0.001 with every find and is never reset, so the item found
  // last is drawn frontmost.
  static float s_foundDepth;

 private:
  vornSprite* m_picture;  // owned copies
  vornSprite* m_glow;
  float m_x, m_y, m_depth;
  bool m_dead = false;
  int32_t m_state = 0;
  char m_name[64] = {};
  vornRect m_box;
  float m_scale;
  float m_maxScale;  // the swell never shrinks an item made larger than it
  float m_glowAngle;
  float m_secondAngle;
  float m_glowAlpha = 0.0f;
  float m_pictureAlpha = 0.0f;
  float m_hintTime = 0.0f;
};

// The share of a card's picture shown at a frame of the opening shell:
// nothing while closed, growing to whole from frame 7.
float CardPictureFactor(int shellFrame);

// One memory card: a small oyster that fades in, wobbles under the mouse,
// opens to show its picture and closes again, and sends the picture up in a
// bubble when its pair is found.
class OysterMiniObj : public AquaObj {
 public:
  // The picture animation is copied and played.
  OysterMiniObj(int32_t card, float x, float height, float depth, const vornAnimation* picture);
  ~OysterMiniObj() override;
  OysterMiniObj(const OysterMiniObj&) = delete;
  OysterMiniObj& operator=(const OysterMiniObj&) = delete;

  // The picture kind, or -1 once found.
  int32_t GetCard() const { return m_found ? -1 : m_card; }
  void SetFound();
  // 3 vanish, 5 open (only when closed and idle, state 4), 8 close.
  void SetState(int32_t state);
  // 7 is open, waiting for the memory mode.
  int32_t GetState() const { return m_state; }
  bool HitTest(float x, float y) const { return m_box.Contains(x, y); }

  void Render() override;
  void RenderShadow() override;
  void Update(float dt, AquaList& scene) override;
  bool IsDead() override { return m_dead; }
  vornVec3& GetPosition(vornVec3& out) override;
  vornVec3& GetBounds(vornVec3& out) override;

 private:
  int32_t m_card;
  vornAnimation* m_picture;  // owned copies
  vornAnimation* m_shell;
  vornSprite* m_shellPicture;
  vornSprite* m_halo;
  float m_x, m_y, m_depth;
  bool m_dead = false;
  int32_t m_state = 1;
  vornRect m_box;
  float m_scale = 1.0f;
  float m_wobble = 0.0f;
  float m_wobblePhase = 0.0f;
  float m_wobbleStrength = 0.0f;
  bool m_hovered = false;
  bool m_found = false;
  float m_opacity = 0.0f;
  float m_lift = 0.0f;
  float m_liftSpeed = -2.6f;
  float m_timer;
};
