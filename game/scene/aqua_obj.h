// The scene-object interface of the aquarium, its type codes and the
// perspective rule that places objects by height and depth.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"
#include "engine/util/geometry.h"
#include "engine/util/vorn_array.h"

// Type codes of scene objects. The AQUA_SOLID bit marks an obstacle the fish
// steer around.
enum AquaObjType : int32_t {
  AQUA_SUNRAY = 0,
  AQUA_CAUSTIC = 1,
  AQUA_FISH = 2,
  AQUA_SHADOW = 3,
  AQUA_HEROINE = 5,
  AQUA_PEARL = 8,
  AQUA_CHIP = 10,  // coins and shell chips
  AQUA_KEY = 13,
  AQUA_OCTOPUS = 14,
  AQUA_HOG_ITEM = 15,
  AQUA_SOLID = 0x1000,
  AQUA_DECOR = AQUA_SOLID | 0,         // STATIC, ALGAE and BUBBLE lines
  AQUA_MENU_OYSTER = AQUA_SOLID | 4,   // 4100
  AQUA_JELLYFISH = AQUA_SOLID | 6,     // 4102
  AQUA_CRAB = AQUA_SOLID | 7,          // 4103
  AQUA_GAME_MODE = AQUA_SOLID | 9,     // 4105: owned by the game screen, never deleted by the scene
  AQUA_TREASURE = AQUA_SOLID | 12,     // 4108: hidden pearls and chests
  AQUA_MEMORY_OYSTER = AQUA_SOLID | 16 // 4112
};

class AquaObj;
using AquaList = vornArray<AquaObj*>;

class AquaObj : public vornBasic {
 public:
  explicit AquaObj(int32_t type) : m_type(type) {}
  ~AquaObj() override = default;

  int32_t GetType() const { return m_type; }
  virtual void Render() = 0;
  // First drawing pass: floor shadows.
  virtual void RenderShadow() {}
  virtual void Update(float /*dt*/, AquaList& /*scene*/) {}
  virtual bool IsDead() { return false; }
  // x, a vertical coordinate (the screen row; the fish give their height) and
  // depth z, the sort key: larger is farther.
  virtual vornVec3& GetPosition(vornVec3& out) = 0;
  // Obstacle box: left x, right x, height above the object's screen row.
  virtual vornVec3& GetBounds(vornVec3& out) {
    out = vornVec3(0.0f, 0.0f, 0.0f);
    return out;
  }
  // True takes the object out of the main pass; it is drawn last.
  virtual bool IsOnTop() { return false; }

 protected:
  int32_t m_type;
};

// Starts at 1100; each loaded scene section sets it.
extern float g_depthFactor;

// Screen row of a point at height above the floor and depth; scaleOut, when
// given, receives the drawing scale at that depth.
float ProjectDepth(float height, float depth, float* scaleOut = nullptr);
