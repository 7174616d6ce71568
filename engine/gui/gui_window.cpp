/*
 * Moves, fades and scales a window by a small state machine and derives its rect from the result.
 * StartTransition sets the target, kind, phase and speeds; Update runs the step for that kind once
 * per frame until the step calls Finish, which enables the window again. The two speeds and the
 * phase are shared by the kinds and mean something different in each. Controls read the rect and
 * scale in their own updates, so the window should be updated before them.
 */
#include "engine/gui/gui_window.h"

#include <cmath>

#include "engine/draw/animation.h"
#include "engine/particles/particle_effect.h"
#include "engine/res/res_mgr.h"

namespace {

const char kBubbleAnimation[] = "bubbles";
const char kBubbleEffect[] = "bubbles4.psfv";
// The burst's birth area (width and height, or the ring's radii).
constexpr float kBubbleArea = 200.0f;

}  // namespace

GUIWindow::GUIWindow(int windowId, float centreX, float centreY, float width, float height)
    : vornGUIObject(windowId, true), halfWidth(width / 2.0f), halfHeight(height / 2.0f) {
  rect.x1 = centreX - halfWidth;
  rect.y1 = centreY - halfHeight;
  rect.x2 = centreX + halfWidth;
  rect.y2 = centreY + halfHeight;
  ResetAt(centreX, centreY);
  vornResMgr* resources = vornResMgr::Current();
  const vornAnimation* master = resources ? resources->GetAnimation(kBubbleAnimation) : nullptr;
  if (!master) return;
  // The window changes the hot spot, blend, colour and depth below, so it works on its own copy
  // and leaves the resource manager's animation as it was.
  bubbleAnimation = new vornAnimation(*master);
  bubbleAnimation->hotX = 32.0f;
  bubbleAnimation->hotY = 32.0f;
  bubbleAnimation->quad.blend = 0;
  bubbleAnimation->SetColor(0xFFFFFFFFu, -1);
  bubbleAnimation->SetZOrder(0.0f, -1);
  bubbles = new vornParticleEffect(kBubbleEffect, bubbleAnimation);
}

GUIWindow::~GUIWindow() {
  // The effect was built with the animation's pointer, so it goes first.
  delete bubbles;
  delete bubbleAnimation;
}

void GUIWindow::ResetAt(float x, float y) {
  targetX = currentX = std::trunc(x);
  targetY = currentY = std::trunc(y);
  alpha = 1.0f;
  SetScale(1.0f);
  kind = GUI_TRANSITION_NONE;
  phase = 0;
  speedA = speedB = 0.0f;
}

void GUIWindow::StartTransition(float x, float y, int newKind, float a, float b) {
  targetX = std::trunc(x);
  targetY = std::trunc(y);
  kind = newKind;
  // Edit, image and text controls copy this flag in their updates, which keeps the manager's hit
  // test off them while the window moves.
  enabled = false;
  switch (newKind) {
    case GUI_TRANSITION_GLIDE:
      alpha = 1.0f;
      // With a = 5 the window covers 500 pixels per second and snaps once it is within 5. With a =
      // 0 it neither moves nor snaps, and stays disabled.
      speedA = a * 100.0f;  // pixels per second
      speedB = a;           // the snap distance
      break;
    case GUI_TRANSITION_FADE_JUMP:
      alpha = 1.0f;
      phase = -1;
      speedA = a;  // fade-in rate
      speedB = b;  // fade-out rate
      break;
    case GUI_TRANSITION_GROW_SETTLE:
      alpha = 0.0f;
      SetScale(0.0f);
      phase = 1;
      speedA = a;
      speedB = b;
      break;
    case GUI_TRANSITION_GROW_VANISH:
      alpha = 1.0f;
      SetScale(1.0f);
      phase = 1;
      speedA = a;
      speedB = b;
      break;
    case GUI_TRANSITION_EASE_PULSE:
      alpha = 0.0f;
      phase = 1;
      SetScale(0.5f);
      speedA = a;
      speedB = b;
      break;
    case GUI_TRANSITION_BOUNCE:
      currentX = targetX;
      currentY = targetY;
      alpha = 0.0f;
      SetScale(0.0f);
      speedA = speedB = 0.0f;
      wobble = 0.0f;
      phase = 0;
      if (bubbles) {
        // Only the first key of each curve is set, so both curves must have at least one.
        bubbles->Curve(CURVE_AREA_WIDTH).keys[0].value = kBubbleArea;
        bubbles->Curve(CURVE_AREA_HEIGHT).keys[0].value = kBubbleArea;
        bubbles->StartAt(currentX, currentY);
      }
      break;
    default:
      break;  // an unknown kind only holds the window still and disabled
  }
}

void GUIWindow::Finish() {
  enabled = true;
  kind = GUI_TRANSITION_NONE;
}

void GUIWindow::StepGlide(float dt) {
  vornVec2 p(currentX, currentY);
  // The distance is taken before the move, so the snap may come one frame after the window is in
  // range.
  const float d = p.DistanceTo(targetX, targetY);
  p.MoveAlong(speedA * dt, p.AngleTo(targetX, targetY));
  currentX = p.x;
  currentY = p.y;
  if (d < speedB) {
    currentX = targetX;
    currentY = targetY;
    Finish();
  }
}

// Phase -1 fades out, and reaching alpha 0 jumps to the target and starts phase 1. A rate of 2
// takes half a second each way. The fade-out rate must be above 0: if alpha stays at 1, the first
// step ends the transition before the jump.
void GUIWindow::StepFadeJump(float dt) {
  if (phase == 1) {
    alpha += speedA * dt;
  } else if (phase == -1) {
    alpha -= speedB * dt;
  }
  if (alpha >= 1.0f) {
    alpha = 1.0f;
    phase = 0;
    Finish();
  } else if (alpha <= 0.0f) {
    alpha = 0.0f;
    phase = 1;
    currentX = targetX;
    currentY = targetY;
  }
}

void GUIWindow::StepGrowSettle(float dt) {
  currentX = targetX;
  currentY = targetY;
  float s = scaleX;
  if (phase == 1) {
    s = scaleX + speedA * dt;
  } else if (phase == -1) {
    s = scaleX - speedB * dt;
  }
  SetScale(s);
  alpha = s < 1.0f ? s : 1.0f;
  if (phase == 1) {
    if (s > 1.2f) phase = -1;
  } else if (phase == -1 && s < 1.0f) {
    SetScale(1.0f);
    alpha = 1.0f;
    phase = 0;
    Finish();
  }
}

// The speeds swap roles here: speedB swells the window and speedA shrinks it. Scale and alpha stay
// at 0 afterwards; ResetAt restores both.
void GUIWindow::StepGrowVanish(float dt) {
  float s = scaleX;
  if (phase == 1) {
    s = scaleX + speedB * dt;
  } else if (phase == -1) {
    s = scaleX - speedA * dt;
  }
  SetScale(s);
  alpha = s < 1.0f ? s : 1.0f;
  if (phase == 1) {
    if (s > 1.2f) phase = -1;
  } else if (phase == -1 && s < 0.0f) {
    SetScale(0.0f);
    alpha = 0.0f;
    phase = 0;
    Finish();
  }
}

void GUIWindow::StepEasePulse(float dt) {
  vornVec2 p(currentX, currentY);
  const float d = vornVec2(targetX, targetY).DistanceTo(currentX, currentY);
  // Each step covers a share of what is left, so the glide slows as it nears: 100 pixels away with
  // dt 0.02, it moves 20.
  p.MoveToward(d * dt * 10.0f, targetX, targetY);
  currentX = p.x;
  currentY = p.y;
  if (d < 1.0f) {
    currentX = targetX;
    currentY = targetY;
  }
  if (phase == 1) {
    // The pulse has fixed rates and ignores speedA and speedB: from 0.5 to 1.15 takes about 0.33
    // seconds, and back to 1 about 0.15.
    SetScale(scaleX + 2.0f * dt);
    if (scaleX > 1.15f) {
      phase = -1;
      targetX = currentX;  // the glide stops where it is
      targetY = currentY;
    }
  } else if (phase == -1) {
    SetScale(scaleX - dt);
    if (scaleX <= 1.0f) {
      SetScale(1.0f);
      Finish();
      targetX = currentX;
      targetY = currentY;
    }
  }
  alpha += 2.2f * dt;
  if (alpha < 0.0f) alpha = 0.0f;
  if (alpha > 1.0f) alpha = 1.0f;
}

void GUIWindow::StepBounce(float dt) {
  if (phase == 0) {
    phase = 1;
    speedA = -4.0f;  // vertical velocity, in units of 300 pixels per second
    speedB = 0.0f;   // wobble angle
    wobble = 0.0f;
  } else if (phase == 1) {
    // Negative speed is upward. Starting at -4 and gaining 30 per second, the window rises about
    // 80 pixels and is back at the target after about 0.27 seconds.
    currentY += speedA * dt * 300.0f;
    speedA += 30.0f * dt;
    if (currentY > targetY) {
      phase = 2;
      currentX = targetX;
      currentY = targetY;
    }
    wobble += 0.5f * dt;
  } else if (phase == 2) {
    // The wobble fades three times as fast as it grew in the air, and the transition ends when it
    // is used up.
    wobble -= 1.5f * dt;
    if (wobble < 0.0f) {
      wobble = 0.0f;
      Finish();
    }
  }
  speedB += 100.0f * dt * wobble;
  // Sine and cosine stretch the two axes out of step. At wobble 0 both scales are exactly 1, so
  // the end needs no correction.
  scaleX = 1.0f + wobble * std::sin(speedB);
  scaleY = 1.0f + wobble * std::cos(speedB);
  alpha += 3.0f * dt;
  if (alpha < 0.0f) alpha = 0.0f;
  if (alpha > 1.0f) alpha = 1.0f;
}

void GUIWindow::Update(float dt) {
  switch (kind) {
    case GUI_TRANSITION_GLIDE: StepGlide(dt); break;
    case GUI_TRANSITION_FADE_JUMP: StepFadeJump(dt); break;
    case GUI_TRANSITION_GROW_SETTLE: StepGrowSettle(dt); break;
    case GUI_TRANSITION_GROW_VANISH: StepGrowVanish(dt); break;
    case GUI_TRANSITION_EASE_PULSE: StepEasePulse(dt); break;
    case GUI_TRANSITION_BOUNCE: StepBounce(dt); break;
    default: break;
  }
  // The rect is rebuilt in idle frames too, so a change to the centre or scale shows at the next
  // update.
  rect.x1 = currentX - halfWidth * scaleX;
  rect.x2 = currentX + halfWidth * scaleX;
  rect.y1 = currentY - halfHeight * scaleY;
  rect.y2 = currentY + halfHeight * scaleY;
  vornRect screen;
  screen.x2 = kGuiScreenWidth;
  screen.y2 = kGuiScreenHeight;
  visible = rect.Overlaps(screen);
  // The burst runs apart from the transition, so it can go on after the window has settled.
  if (bubbles) bubbles->Update(dt);
}

void GUIWindow::Render() {
  if (bubbles) bubbles->Render();
}
