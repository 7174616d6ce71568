// The ".psfv" effect definition: header switches, 32 keyframe curves and the
// names of the birth image and the emitter path. Read and written here with
// one set of field definitions.
#pragma once

#include <cstdint>
#include <vector>

class vornFileReader;

enum vornEffectCurveId : int {
  CURVE_LIFE_MIN = 0,
  CURVE_LIFE_MAX = 1,
  CURVE_SPEED_LIFE = 2,  // added to the base speed, over each particle's life
  CURVE_GRAVITY_MIN = 3,
  CURVE_GRAVITY_MAX = 4,
  CURVE_GRAVITY_LIFE = 5,
  CURVE_RADIAL_MIN = 6,
  CURVE_RADIAL_MAX = 7,
  CURVE_RADIAL_LIFE = 8,
  CURVE_TANGENTIAL_MIN = 9,
  CURVE_TANGENTIAL_MAX = 10,
  CURVE_TANGENTIAL_LIFE = 11,
  CURVE_SIZE = 12,
  CURVE_SIZE_VARIATION = 13,
  CURVE_SIZE_FACTOR = 14,
  CURVE_SPIN = 15,
  CURVE_SPIN_VARIATION = 16,
  CURVE_COLOR = 17,  // key values are int32 colours 0x00RRGGBB
  CURVE_ALPHA = 18,
  CURVE_FRAME_RATE = 19,
  CURVE_EMISSION = 20,
  CURVE_DIRECTION = 21,
  CURVE_SPREAD = 22,
  CURVE_SPEED_MIN = 23,
  CURVE_SPEED_MAX = 24,
  CURVE_AREA_WIDTH = 25,   // width, outer radius or image scale
  CURVE_AREA_HEIGHT = 26,  // height, inner radius or image rotation
  CURVE_RING_ARC = 27,
  CURVE_PATH_EXTENT_X = 28,
  CURVE_PATH_EXTENT_Y = 29,
  CURVE_LINE_ANGLE = 30,
  CURVE_PATH_SPEED = 31,
  CURVE_COUNT = 32,
};

enum vornSpawnShape : uint8_t {
  SPAWN_RING = 0,
  SPAWN_RECT = 1,
  SPAWN_IMAGE = 2,
};

enum vornEmitterMode : uint8_t {
  EMITTER_NONE = 0,
  EMITTER_ORBIT = 1,
  EMITTER_LINE = 2,
  EMITTER_MASK = 3,
  EMITTER_SPLINE = 4,
};

constexpr int kEffectCurveKeys = 50;
constexpr int kEffectNameLength = 64;  // 63 characters and the terminator
constexpr float kTwoPi = 6.2831855f;

struct vornEffectKey {
  float value;  // the colour curve keeps an int32 colour's bits here
  float time;   // 0 = birth or start, 1 = death or end
};

struct vornEffectCurve {
  vornEffectKey keys[kEffectCurveKeys];
  uint8_t cursor;
  uint8_t count;        // 1 .. 50
  uint8_t perParticle;  // evaluate over each particle's life
  float value;          // effect-level value
  float slope;          // change per unit of normalized time
  float rgb[3];         // colour curve: effect-level red, green, blue 0..255

  int32_t ColorAt(int key) const;
  void SetColorAt(int key, int32_t color);
};

struct vornEffectDefinition {
  uint8_t blend;
  int16_t firstFrame;
  uint8_t keepParticles;
  float lifetime;  // exactly -1 = endless
  uint8_t loop;
  int16_t maxParticles;
  uint8_t spawnShape;
  uint8_t emitterMode;
  uint8_t angleSteps;
  vornEffectCurve curves[CURVE_COUNT];
  char birthImage[kEffectNameLength];
  char pathName[kEffectNameLength];
};

// Every field zero and every curve the single key (0, 0).
void SetEffectDefaults(vornEffectDefinition* def);

// Reads a definition over what *def holds. False when the file does not start
// with "PSFV" (nothing is changed then).
bool ReadEffectDefinition(vornFileReader& reader, vornEffectDefinition* def);

// One curve in the file's layout for the version; colour is curve 17's kind.
// scratch carries version-10 key values from one key to the next, so a key cut
// short keeps the bytes of the key before.
void ReadEffectCurve(vornFileReader& reader, int version, bool colour, double scratch[2], vornEffectCurve* curve);

// Writes the definition as a version-10 or version-11 file.
void WriteEffectDefinition(const vornEffectDefinition& def, uint16_t version, std::vector<uint8_t>* out);

// File order of the curves.
extern const int kEffectCurveOrder11[32];
extern const int kEffectCurveOrder10[30];
