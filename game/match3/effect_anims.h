// Short-lived effects over the match-3 board (score pop-ups, pieces flying
// off, covers splitting, bomb blasts, lightning, a clock flying to the time
// bar) and the manager that runs them. Every effect draws its own copies of
// the resource sprites and animations; a missing resource leaves the effect
// invisible but it still runs its course.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/c_vorn.h"
#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "engine/util/geometry.h"

class cjAnim : public vornBasic {
 public:
  cjAnim();
  ~cjAnim() override = default;
  virtual void Render() = 0;
  // True when the effect is finished.
  virtual bool Update(float dt) = 0;
};

class cjAnimMgr {
 public:
  static constexpr int kSlots = 1024;  // slot 0 is never used

  cjAnimMgr() = default;
  ~cjAnimMgr();
  cjAnimMgr(const cjAnimMgr&) = delete;
  cjAnimMgr& operator=(const cjAnimMgr&) = delete;

  // Stores the effect in the first empty slot from 1 up and returns its
  // index. With every slot taken the effect is deleted at once and kSlots
  // returned; a null effect gives 0.
  int Add(cjAnim* effect);
  void RenderAll();
  // Finished effects are deleted and their slots emptied.
  void UpdateAll(float dt);
  int Count() const;

 private:
  std::array<cjAnim*, kSlots> m_slots{};
};

// An animation played once at a point.
class AnimAni : public cjAnim {
 public:
  AnimAni(const vornAnimation* animation, float x, float y, float scale);
  void Render() override;
  bool Update(float dt) override;

 private:
  std::unique_ptr<vornAnimation> m_animation;
  float m_x, m_y, m_scale;
};

// A "+3"/"+5" pop-up: spins in while it grows, then rises and fades.
class SpriteSplash : public cjAnim {
 public:
  SpriteSplash(const vornSprite* sprite, float x, float y, float riseSpeed, float growSpeed, bool upright);
  void Render() override;
  bool Update(float dt) override;

 private:
  std::unique_ptr<vornSprite> m_sprite;
  float m_x, m_y;
  float m_fade = 0.0f;
  float m_grow = 0.0f;
  int m_phase = 0;
  float m_riseSpeed, m_growSpeed;
  float m_spin = 1.0f;
  bool m_upright;
};

// A cleared piece jumping off the board (its vertical speed is per update).
class AnimJump : public cjAnim {
 public:
  AnimJump(const vornAnimation* animation, float x, float y);
  void Render() override;
  bool Update(float dt) override;

 private:
  std::unique_ptr<vornAnimation> m_animation;
  float m_x, m_y;
  float m_vy = -2.0f;
  float m_vx = 0.0f;
  float m_angle = 0.0f;
  float m_alpha = 1.0f;
};

// A cleared gold tile jumping off the board.
class SpriteJump : public cjAnim {
 public:
  SpriteJump(const vornSprite* sprite, float x, float y);
  void Render() override;
  bool Update(float dt) override;

 private:
  std::unique_ptr<vornSprite> m_sprite;
  float m_x, m_y;
  float m_vy = -4.0f;
  float m_vx = 0.0f;
  float m_angle = 0.0f;
  float m_alpha = 1.0f;
};

// An image split into four quarters that fly apart, turn and shrink away.
class AnimSchism : public cjAnim {
 public:
  struct Quarter {
    std::unique_ptr<vornSprite> sprite;
    float x = 0.0f, y = 0.0f, vy = 0.0f, vx = 0.0f, angle = 0.0f, alpha = 1.0f;
  };

  // The quarters are cut from the frame the source shows now. The fixed
  // pattern keeps the source's blend; the scattered one draws additively.
  AnimSchism(const vornSprite* source, float x, float y, float fall, float fade, bool fixedPattern);
  void Render() override;
  bool Update(float dt) override;

  // Top-left, top-right, bottom-right, bottom-left.
  const Quarter& GetQuarter(int i) const { return m_quarters[static_cast<size_t>(i)]; }

 private:
  std::array<Quarter, 4> m_quarters;
  float m_fall, m_fade;
};

// A clock flying in a curve to the time bar.
class AniMoveTo : public cjAnim {
 public:
  // A flight that has not arrived by then ends anyway (long frames can make
  // the curve miss the target for ever).
  static constexpr float kMaxLife = 3.0f;

  AniMoveTo(const vornAnimation* animation, float x, float y, float targetX, float targetY);
  void Render() override;
  bool Update(float dt) override;

  vornVec2 GetPosition() const { return m_pos; }

 private:
  std::unique_ptr<vornAnimation> m_animation;
  vornVec2 m_pos;
  float m_targetX, m_targetY;
  float m_swing = 0.0f;
  float m_clock = 0.0f;
  float m_angle = 0.0f;
  float m_alpha = 1.0f;  // 0..255
  float m_life = 0.0f;
};

// A bomb blast: "bombwave" rings and "bombglow" flashes growing and fading.
class AniBomb : public cjAnim {
 public:
  AniBomb(float x, float y);
  void Render() override;
  bool Update(float dt) override;

 private:
  std::unique_ptr<vornSprite> m_wave;
  std::unique_ptr<vornSprite> m_glow;
  float m_x, m_y;
  float m_life = 1.0f;
  float m_size = 0.0f;
};

// The storm: bolts ("lightning") from the storm piece to each struck point,
// appearing one by one and vanishing in the same order, with flashes
// ("aniLihting") at both ends.
class AniLighting : public cjAnim {
 public:
  // Takes ownership of points (made with new[]).
  AniLighting(vornVec2* points, int count, float startX, float startY);
  void Render() override;
  bool Update(float dt) override;

  int Head() const { return m_head; }
  int Tail() const { return m_tail; }

 private:
  std::unique_ptr<vornVec2[]> m_points;
  float m_startX, m_startY;
  int m_count;
  int m_head = 0;
  int m_tail = 0;
  float m_clock = 0.0f;
  std::unique_ptr<vornAnimation> m_bolt;
  std::unique_ptr<vornAnimation> m_flash;
};
