// The transition layer: the last frame of the old screens is captured into a
// 1024x768 target and, for a moment after a screen switch, drawn over the new
// screens with an effect, so that the old picture dissolves into the new one.
// Screens take no decision while `running` is set.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"

struct vornTarget;
struct vornTexture;
class vornSprite;
class vornGridMesh;
class vornAnimation;
class vornParticleEffect;

enum TransitionKind : int32_t {
  TRANSITION_FADE = 1,       // the frame fades out, faster and faster
  TRANSITION_ZOOM = 2,       // grows from (512, 100) while fading
  TRANSITION_GROW = 3,       // grows from the given point while fading
  TRANSITION_SWING_OUT = 4,  // turns and grows about the centre
  TRANSITION_SWING_IN = 5,   // turns and shrinks about the centre
  TRANSITION_FILL = 6,       // fades to a colour, then the colour fades out
  TRANSITION_BUBBLES = 7,    // rows fade from the bottom up behind rising bubbles
  TRANSITION_WIPE = 8,       // a hard edge runs down the screen
  TRANSITION_WOBBLE = 9,     // the frame wobbles as a grid and fades
};

class cTransition {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;
  static constexpr int kColumns = 33;
  static constexpr int kRows = 25;
  static constexpr float kCell = 32.0f;

  cTransition();
  ~cTransition();
  cTransition(const cTransition&) = delete;
  cTransition& operator=(const cTransition&) = delete;

  // The next BeginCapture may draw into the target.
  void ArmCapture();
  // When armed: a scene begins on the target with only its depth cleared, so
  // the old colour stays where nothing is drawn. False when nothing began.
  bool BeginCapture();
  // When armed: ends the target's scene and disarms.
  void EndCapture();
  void Start(int kind, float speed, float x, float y, uint32_t colour);
  void Update(float dt);
  void Render();

  vornTarget* target = nullptr;
  vornSprite* frame = nullptr;
  bool armed = false;
  bool running = false;
  int32_t kind = 0;
  float speed = 0.0f;
  vornSprite* fill = nullptr;
  int32_t frameAlpha = 0;
  float progress = 0.0f;
  vornGridMesh* grid = nullptr;
  float cell = kCell;
  int32_t columns = kColumns;
  int32_t rows = kRows;
  float wipeStart = 1.0f;
  float wipe = 1.0f;
  float wobble = 0.0f;
  vornParticleEffect* bubbles = nullptr;
  vornAnimation* bubbleAnimation = nullptr;
  vornTexture* bubbleTexture = nullptr;

 private:
  void SetUpGrid();
  // Whether a scene on the target is open (BeginScene succeeded).
  bool m_capturing = false;
  c_VORN* m_engine;
};
