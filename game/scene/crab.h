// The crab: a character of fourteen parts drawn at one point (shell, body,
// eyes with pupils that follow the mouse, mood mouths with voices, blinking,
// scratching claws, two walking leg sets) and a small bubble emitter. The
// scene's walking crab and the match-3 crab piece each own one.
#pragma once

#include "engine/util/geometry.h"
#include "engine/util/tick_timer.h"
#include "game/scene/aqua_obj.h"

class vornAnimation;
class vornSprite;
class vornParticleSystem;

class cCrab : public vornBasic {
 public:
  // The part run SetAlpha walks, in drawing-independent order.
  enum Part : int {
    kBody, kShell, kPupil, kEye, kMouth, kBlink, kWalk1, kWalk2, kLeftClaw, kRightClaw,
    kClaw1, kClaw2, kClaw3, kClaw4, kPartCount
  };

  cCrab();
  ~cCrab() override;
  cCrab(const cCrab&) = delete;
  cCrab& operator=(const cCrab&) = delete;

  // Colour (a << 24) | 0xFFFFFF on every part; a is 0..255.
  void SetAlpha(int alpha);
  // 0 content, 1 happy (a puff of bubbles), 2 cheeky; each with its voice.
  void SetSmile(int mood);
  void StartWalk();
  void StopWalk();
  bool IsWalking() const;
  void Update(float dt);
  // Every part with its hot spot at (x, y), scaled by the scale.
  void Render(float x, float y);

  void SetScale(float scale) { m_scale = scale; }
  float GetScale() const { return m_scale; }
  // The part drawn now in a slot (null when its resource is missing).
  vornSprite* GetPart(Part part) const { return m_parts[part]; }
  vornParticleSystem* GetBubbles() const { return m_bubbles; }

 private:
  bool Due(const vornTickTimer& timer) const;
  // Both claws from their first frame.
  void PlayClaws();

  float m_x = 0.0f;
  float m_y = 0.0f;
  vornSprite* m_parts[kPartCount] = {};
  // Each crab owns its animations, so a second crab neither speeds them up
  // nor restarts them; the sprites are shared with the resource manager.
  vornAnimation* m_smiles[3] = {};
  vornAnimation* m_owned[7] = {};  // blink, walk 1 and 2, claws 1 to 4
  vornParticleSystem* m_bubbles = nullptr;
  vornTickTimer m_blinkTimer;
  vornTickTimer m_moodTimer;
  vornTickTimer m_clawTimer;
  float m_scale = 0.6f;
};

// The crab that walks about the aquarium scene.
class CrabObj : public AquaObj {
 public:
  CrabObj(float x, float height, float depth);
  ~CrabObj() override;
  CrabObj(const CrabObj&) = delete;
  CrabObj& operator=(const CrabObj&) = delete;

  void SetPosition(float x, float height, float depth);
  // Eases to the point with its legs walking; within 40 it stays and stops.
  void WalkTo(float x, float height, float depth);
  cCrab& Crab() { return *m_crab; }

  void Render() override;
  void RenderShadow() override;
  void Update(float dt, AquaList& scene) override;
  vornVec3& GetPosition(vornVec3& out) override;

 private:
  cCrab* m_crab;
  float m_drawnScale = 1.0f;
  vornVec3 m_current;
  vornVec3 m_start;
  vornVec3 m_target;
  bool m_walking = false;
  vornSprite* m_shadow = nullptr;
};
