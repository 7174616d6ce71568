// The large curve-driven particle effect of a ".psfv" file: up to 10,000
// particles of one frame animation, an emitter that can follow a path.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/c_vorn.h"
#include "engine/particles/effect_definition.h"
#include "engine/particles/mask_walker.h"
#include "engine/particles/spline.h"
#include "engine/util/color.h"
#include "engine/util/geometry.h"

class vornAnimation;
class vornFileReader;
struct vornTexture;

constexpr int kMaxEffectParticles = 10000;

struct vornEffectParticle {
  vornVec2 position;
  vornVec2 direction;  // unit vector, fixed at birth
  vornVec2 velocity;   // what the accelerations have added so far
  float baseSpeed;
  float speedValue;       // curve 2
  float directionOffset;  // curve 21
  float baseAngle;
  uint8_t speedCursor;
  uint8_t directionCursor;
  float frameRate;  // curve 19
  int32_t frame;
  uint8_t frameRateCursor;
  float baseRadial, radialValue;          // curve 8
  float baseTangential, tangentialValue;  // curve 11
  float baseGravity, gravityValue;        // curve 5
  uint8_t radialCursor, tangentialCursor, gravityCursor;
  float spin, spinBirth;  // curve 15
  float size, sizeBirth;  // curve 12
  uint8_t spinCursor, sizeCursor;
  vornColor color;
  float alpha;             // 0..255, curve 18
  float red, green, blue;  // 0..255, curve 17
  uint8_t colorCursor, alphaCursor;
  float age;
  float life;
};

class vornParticleEffect {
 public:
  // The animation is copied; the one given is never touched.
  vornParticleEffect(const char* file, const vornAnimation* animation);
  ~vornParticleEffect();
  vornParticleEffect(const vornParticleEffect&) = delete;
  vornParticleEffect& operator=(const vornParticleEffect&) = delete;

  // Always begins with no particles.
  void Start();
  void Stop(bool kill);
  void StartAt(float x, float y);
  void Reset();
  void ResetCurves();
  void MoveTo(float x, float y, bool moveParticles);
  void Update(float dt);
  void StepParticle(vornEffectParticle& p, float dt);
  void Render();

  // The definition file and the images and path it names.
  void SetDefaults();
  void ClearDefinition();
  bool LoadDefinition(const char* file);
  void ReadCurve(vornFileReader& reader, int version, vornEffectCurve* curve);
  void ReadIntCurve(vornFileReader& reader, int version, vornEffectCurve* curve);
  void LoadEmitImage();
  void FreeEmitImage();
  void LoadMask();
  void FreeMask();
  void LoadPath();

  vornEffectCurve& Curve(int id) { return def.curves[id]; }
  int Capacity() const { return static_cast<int>(particles.size()); }

  vornAnimation* animation = nullptr;  // owned copy
  vornEffectDefinition def;            // header, curves (users poke their keys) and names
  float emissionRemainder = 0.0f;
  float age = -2.0f;  // -2 stopped, -1 endless, else seconds since Start
  vornVec2 previousPosition;
  vornVec2 position;
  int32_t count = 0;
  // min(file maximum, 10,000) records, made once: the live count never
  // exceeds the file's maximum.
  std::vector<vornEffectParticle> particles;

  // Emitter path.
  float lineOffsetX = 0.0f;
  float lineOffsetY = 0.0f;
  int32_t lineDirectionX = 1;
  int32_t lineDirectionY = 1;
  float pathParameter = 0.0f;
  double lastSplineX = 0.0;
  double lastSplineY = 0.0;

  // Birth image of spawn shape 2.
  vornTexture* birthTexture = nullptr;
  std::vector<uint32_t> birthPixels;  // pixel (x, y) is element y * stored width + x
  int32_t birthImageWidth = 0;
  int32_t birthImageHeight = 0;
  int32_t birthStoredWidth = 0;
  int32_t birthStoredHeight = 0;
  bool birthHasOpaque = false;

  vornMaskWalker walker;
  vornSpline spline;

 private:
  void EvaluateEffectCurve(vornEffectCurve& c, float dt);
  void EvaluateEffectColor(float dt);
  void StepPath(float dt);
  void PathOffset(float x, float y);
  void Birth(vornEffectParticle& p);
  void BirthPlace(vornEffectParticle& p);
  void BirthOnRing(vornEffectParticle& p);
  void BirthInRect(vornEffectParticle& p);
  void BirthOnImage(vornEffectParticle& p);
  void BirthMotion(vornEffectParticle& p);
  void BirthSizeAndSpin(vornEffectParticle& p);
  void BirthColour(vornEffectParticle& p);
  bool LockPixels(vornTexture* tex, int w, int h, std::vector<uint32_t>* out);

  c_VORN* m_engine;
};
