// The 3-D fish of the aquarium: skinned models that wander the scene volume,
// wrap around the sides, steer around obstacles and each other, and cast a
// soft shadow on the floor. FishObj swims alone and darts away from the
// heroine and the W key; SmallFishObj swims in a school.
#pragma once

#include "engine/model/vbm_model.h"
#include "game/scene/aqua_obj.h"

class vornSprite;

// What both kinds of fish share: the model, the motion and the drawing.
class FishBase : public AquaObj {
 public:
  ~FishBase() override;
  FishBase(const FishBase&) = delete;
  FishBase& operator=(const FishBase&) = delete;

  void Update(float dt, AquaList& scene) override;
  void Render() override;
  void RenderShadow() override;
  // y is the height above the floor, not the screen row.
  vornVec3& GetPosition(vornVec3& out) override;

  // Draws the model with its hot spot at x and the screen row, at the depth
  // scale, through the raw device's world transform.
  void DrawModel(float x, float row);

  // Motion state, read and set directly by the scene's tests and tools.
  vbmModel* model;  // owned; empty when the file did not load
  float animTime = 0.0f;  // frames
  float depthScale = 0.0f;
  float x = 0.0f, y = 0.0f, z = 0.0f;  // y: height above the floor
  vornVec3 heading;    // where the fish is turning to
  float headingTimer = 0.0f;
  float speed = 0.0f;
  vornVec3 direction;  // where it swims now
  float turnBlend = 0.0f;
  float swayPhase = 0.0f;
  vornSprite* shadow = nullptr;  // shared "fish_shadow"

 protected:
  struct Kind {
    float xMin, xMax;     // first x
    float speedMax;       // first speed and speed after a wrap, from 0.1
    float animRate;       // animation frames per model frame
    float shadowAlpha;    // at the floor, nearest depth
    float shadowScale;    // times the depth scale
  };
  // Loads the model and makes the first random draws (time, x, y, z, speed).
  FishBase(const char* modelFile, const Kind& kind);

  // Another fish in the scene list (never this one).
  virtual void MeetFish(const vornVec3& other) = 0;
  // The heroine's position and box.
  virtual void MeetHeroine(const vornVec3& /*p*/, const vornVec3& /*b*/) {}
  // Last step of an update.
  virtual void AfterUpdate() {}
  // Screen row of the fish; writes the drawing scale at its place.
  virtual float Project();

  void NormalizeHeading() { heading.Normalize(heading); }

 private:
  Kind m_kind;
  float m_identity[16];
};

class FishObj : public FishBase {
 public:
  explicit FishObj(const char* modelFile);

  // A new heading away from the screen centre, toward the nearer side, and
  // a burst of speed.
  void Flee();

 protected:
  void MeetFish(const vornVec3& other) override;
  void MeetHeroine(const vornVec3& p, const vornVec3& b) override;
  void AfterUpdate() override;
};

class SmallFishObj : public FishBase {
 public:
  explicit SmallFishObj(const char* modelFile);

  float sizeFactor = 1.0f;  // 0.8 to 1.2

 protected:
  void MeetFish(const vornVec3& other) override;
  float Project() override;
};
