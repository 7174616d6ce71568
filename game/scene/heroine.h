// The heroine in the aquarium: she bobs where the screens send her, eases to
// each new target and, in match-3 levels, fetches every hidden pearl that has
// come to rest: in from one side, a grab, and out at the other side.
#pragma once

#include "engine/util/geometry.h"
#include "game/scene/aqua_obj.h"

class vornAnimVAF;
class vornSprite;
class FetchablePearl;

class LorvaneObj : public AquaObj {
 public:
  // States: away, swimming or idle, swimming in, grabbing, carrying out.
  enum State : int { kAway = 0, kSwimming = 1, kEntering = 2, kGrabbing = 3, kLeaving = 4 };

  LorvaneObj(float x, float height, float depth, float scale);
  ~LorvaneObj() override = default;
  LorvaneObj(const LorvaneObj&) = delete;
  LorvaneObj& operator=(const LorvaneObj&) = delete;

  // Current, start and target all become the point; the state stays.
  void SetPosition(float x, float height, float depth);
  // Eases from where she is to the point; any fetch in progress is given up.
  void SwimTo(float x, float height, float depth);
  // More than 40 from the target, over x, screen row and depth.
  bool IsFarFromTarget() const;
  // Fraction per second of the easing (0.015 unless a screen sets it).
  void SetEase(float ease) { m_ease = ease; }
  int GetState() const { return m_state; }

  void Render() override;
  void RenderShadow() override;
  void Update(float dt, AquaList& scene) override;
  vornVec3& GetPosition(vornVec3& out) override;
  vornVec3& GetBounds(vornVec3& out) override;

 private:
  void FindWaitingPearl(AquaList& scene);
  bool StillInScene(const AquaList& scene) const;
  void StartEntry();
  void UpdateSwim(float dt);
  void UpdateEnter(float dt);
  void UpdateGrab(float dt);
  void UpdateLeave(float dt);
  // The pearl follows her hand by this fraction of its distance.
  void PullPearl(float fraction);
  vornVec2 HandPoint() const;

  vornAnimVAF* m_swim = nullptr;
  vornAnimVAF* m_enter = nullptr;
  vornAnimVAF* m_grab = nullptr;
  vornAnimVAF* m_leave = nullptr;
  float m_baseHotX = 0.0f;
  float m_baseHotY = 0.0f;
  float m_phase = 0.0f;  // bob phase while swimming, exit speed while leaving
  float m_ease = 0.015f;
  float m_baseScale = 1.0f;
  float m_drawnScale = 1.0f;
  vornVec3 m_current;
  vornVec3 m_start;
  vornVec3 m_target;
  vornVec2 m_trail;  // follows her and sets the tilt while she swims
  float m_tilt = 0.0f;
  bool m_side = false;  // after an entry: true when she came from the left
  int m_state = kSwimming;
  AquaObj* m_fetched = nullptr;  // the scene owns it
  FetchablePearl* m_pearl = nullptr;
  vornSprite* m_shadow = nullptr;
};
