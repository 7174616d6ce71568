// The GUI window: the parent of the controls. It flies, fades, grows and
// bounces onto the virtual screen by one of its transitions and owns a bubble
// burst. A control's position is window-local: measured from the window
// rect's top-left corner and multiplied by the window's scale, so controls
// move and shrink with their window.
#pragma once

#include "engine/gui/gui_object.h"

class vornAnimation;
class vornParticleEffect;

enum GUIWindowTransition : int32_t {
  GUI_TRANSITION_NONE = 0,
  GUI_TRANSITION_GLIDE = 1,        // straight toward the target at a constant speed
  GUI_TRANSITION_FADE_JUMP = 2,    // fade out, jump to the target, fade in
  GUI_TRANSITION_GROW_SETTLE = 3,  // grow from nothing past 1.2, settle back to 1
  GUI_TRANSITION_GROW_VANISH = 4,  // swell to 1.2, then shrink to nothing
  GUI_TRANSITION_EASE_PULSE = 5,   // eased glide while pulsing to 1.15 and back
  GUI_TRANSITION_BOUNCE = 6,       // leap up, land on the target, wobble; bubbles
};

class GUIWindow : public vornGUIObject {
 public:
  // The centre and size on the virtual screen.
  GUIWindow(int id, float centreX, float centreY, float width, float height);
  ~GUIWindow() override;

  void Render() override;
  void Update(float dt) override;

  // Stops any transition and puts the window at (x, y), truncated to whole
  // pixels, at full alpha and scale. visible and enabled are left alone.
  void ResetAt(float x, float y);
  // Replaces whatever runs; the window is disabled until the new one ends.
  void StartTransition(float x, float y, int kind, float a = 0.0f, float b = 0.0f);

  float alpha = 1.0f;  // the picture, button and slider children draw with it
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float halfWidth;
  float halfHeight;
  float targetX = 0.0f;
  float targetY = 0.0f;
  float currentX = 0.0f;  // the centre now
  float currentY = 0.0f;
  int32_t kind = GUI_TRANSITION_NONE;  // 0 when idle
  int32_t phase = 0;
  float speedA = 0.0f;
  float speedB = 0.0f;
  float wobble = 0.0f;
  // Both null when the data has no animation "bubbles": the window then
  // runs its transitions without the burst.
  vornParticleEffect* bubbles = nullptr;  // owned
  vornAnimation* bubbleAnimation = nullptr;  // owned

 private:
  void Finish();
  void StepGlide(float dt);
  void StepFadeJump(float dt);
  void StepGrowSettle(float dt);
  void StepGrowVanish(float dt);
  void StepEasePulse(float dt);
  void StepBounce(float dt);
  void SetScale(float s) { scaleX = scaleY = s; }
};
