/*
 * Runs one of nine timed effects over a picture kept in a render target. ArmCapture, BeginCapture
 * and EndCapture fill the target; Start picks the effect and resets its counters, Update advances
 * them and clears running at the end, and Render draws from them. Kinds 1 to 6 draw the picture as
 * one sprite, while kinds 7 to 9 recolour or shift the nodes of a grid that has the same texture.
 * The bubble particles are updated and drawn even when no effect runs, so the last ones can
 * outlive theirs.
 */
#include "game/app/transition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/diag_log.h"
#include "engine/draw/animation.h"
#include "engine/draw/grid_mesh.h"
#include "engine/draw/sprite.h"
#include "engine/particles/particle_effect.h"
#include "engine/util/engine_override.h"
#include "game/profile/profile_files.h"

namespace {

constexpr char kBubbleTexture[] = "bubbles.png";
constexpr char kBubbleEffect[] = "particle3.psfv";
constexpr char kBubbleSound[] = "bubbles2.ogg";
constexpr uint32_t kWhite = 0x00FFFFFFu;

// White with the alpha byte trunc(255 a), a kept to 0..1.
uint32_t WhiteAlpha(float a) {
  return (static_cast<uint32_t>(255.0f * std::clamp(a, 0.0f, 1.0f)) << 24) | kWhite;
}
// White with alpha 255 x (1 - a), a clamped into 0..1.
uint32_t WhiteFading(float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  return (static_cast<uint32_t>(255.0f * (1.0f - a)) << 24) | kWhite;
}

// Alpha left at progress p: 255 at 0, 127 at 0.5, and 0 from 1 onwards.
int32_t AlphaOf(float p) { return static_cast<int32_t>(255.0f - 255.0f * std::clamp(p, 0.0f, 1.0f)); }

}  // namespace

cTransition::cTransition() : m_engine(AcquireEngine(1)) {
  vornApplyEngineOverride(m_engine);
  target = m_engine->CreateRenderTarget(kWidth, kHeight, false);
  if (!target) vorn::DiagLog("transition: no %dx%d render target; no frame is captured", kWidth, kHeight);
  frame = new vornSprite(m_engine->GetTargetTexture(target), 0.0f, 0.0f, kWidth, kHeight);
  frame->SetZOrder(0.0f, -1);
  // No texture: a plain rectangle that Render stretches over the whole screen.
  fill = new vornSprite(static_cast<vornTexture*>(nullptr), 0.0f, 0.0f, 32.0f, 32.0f);
  fill->SetColor(0xFF000000u, -1);
  fill->SetZOrder(0.0f, -1);
  grid = new vornGridMesh(kColumns, kRows);

  bubbleTexture = m_engine->LoadTexture(kBubbleTexture, 0, false);
  if (!bubbleTexture) vorn::DiagLog("transition: \"%s\" missing; the bubbles are not drawn", kBubbleTexture);
  bubbleAnimation = new vornAnimation(bubbleTexture, 1, 1.0f, 0.0f, 0.0f, 64.0f, 64.0f);
  bubbleAnimation->hotX = 32.0f;
  bubbleAnimation->hotY = 32.0f;
  bubbleAnimation->SetColor(0xFFFFFFFFu, -1);
  bubbleAnimation->SetZOrder(0.0f, -1);
  bubbles = new vornParticleEffect(kBubbleEffect, bubbleAnimation);
  // The birth rectangle becomes a line as wide as the screen.
  bubbles->Curve(CURVE_AREA_WIDTH).keys[0].value = 1024.0f;
  bubbles->Curve(CURVE_AREA_HEIGHT).keys[0].value = 0.0f;
}

cTransition::~cTransition() {
  delete fill;
  delete frame;
  delete grid;
  delete bubbleAnimation;
  delete bubbles;
  if (bubbleTexture) m_engine->FreeTexture(bubbleTexture);
  if (target) m_engine->FreeRenderTarget(target);
  // Comes last, since the texture and the target above are freed through this pointer.
  m_engine->Release();
}

void cTransition::ArmCapture() { armed = true; }

bool cTransition::BeginCapture() {
  if (!armed || !target) return false;
  // Remembers whether a scene really opened, so that EndCapture ends only one that did.
  m_capturing = m_engine->BeginScene(target);
  if (!m_capturing) return false;
  m_engine->ClearBuffers(0, false, true, false);
  return true;
}

void cTransition::EndCapture() {
  if (!armed) return;
  if (m_capturing) m_engine->EndScene();
  m_capturing = false;
  // Disarms after a failed BeginScene too, so a failed capture is not tried again until the layer
  // is armed anew.
  armed = false;
}

// Gives each grid effect the same fresh start, whatever the one before left in the nodes. The 33 x
// 25 nodes span 32 x 32 = 1024 by 24 x 32 = 768 pixels.
void cTransition::SetUpGrid() {
  grid->Reset(0xFFFFFFFFu, 0.0f);
  grid->SetBlend(2);
  grid->SetTexture(m_engine->GetTargetTexture(target));
  // Lays node (i, j) at (32 i, 32 j).
  grid->SetTextureRect(0.0f, 0.0f, kWidth, kHeight);
  wipeStart = 1.0f;
  wipe = 1.0f;
  wobble = 0.0f;
}

// Here x and y matter only to TRANSITION_GROW and colour only to TRANSITION_FILL. A call during a
// running effect replaces it at once.
void cTransition::Start(int newKind, float newSpeed, float x, float y, uint32_t colour) {
  kind = newKind;
  speed = newSpeed;
  running = true;
  switch (kind) {
    case TRANSITION_FADE:
    case TRANSITION_ZOOM:
    case TRANSITION_GROW:
    case TRANSITION_SWING_OUT:
    case TRANSITION_SWING_IN:
    case TRANSITION_FILL:
      frameAlpha = 0;
      progress = 0.0f;
      frame->hotX = frame->hotY = 0.0f;
      // Starts at half pace because Update raises the speed of this kind on every step.
      if (kind == TRANSITION_FADE) speed /= 2.0f;
      if (kind == TRANSITION_ZOOM) frame->hotX = 512.0f, frame->hotY = 100.0f;
      if (kind == TRANSITION_GROW) frame->hotX = x, frame->hotY = y;
      if (kind == TRANSITION_SWING_OUT || kind == TRANSITION_SWING_IN) frame->hotX = 512.0f, frame->hotY = 384.0f;
      if (kind == TRANSITION_FILL) {
        // Progress runs to 2 for this kind, so the doubled pace makes both halves together last as
        // long as one plain run to 1.
        speed *= 2.0f;
        fill->SetColor(colour | 0xFF000000u, -1);
      }
      break;
    case TRANSITION_BUBBLES:
      SetUpGrid();
      // Runs from -1 to 1 at a fixed 0.9 per unit of dt, about 2.2 units in all. The speed
      // argument moves only the bubble source.
      progress = -1.0f;
      bubbles->Stop(false);
      bubbles->StartAt(512.0f, 768.0f);
      m_engine->PlayStreamOnce(kBubbleSound, g_profile.soundVolume);
      break;
    case TRANSITION_WIPE:
    case TRANSITION_WOBBLE:
      SetUpGrid();
      break;
    default:
      break;  // runs until the next Start
  }
}

void cTransition::Update(float dt) {
  bubbles->Update(dt);
  if (!running) return;
  switch (kind) {
    case TRANSITION_FADE:
    case TRANSITION_ZOOM:
    case TRANSITION_GROW:
    case TRANSITION_SWING_OUT:
    case TRANSITION_SWING_IN:
      progress += speed * dt;
      if (kind == TRANSITION_FADE) speed += 2.0f * speed * dt;
      if (progress > 1.0f) {
        progress = 1.0f;
        running = false;
      }
      frameAlpha = AlphaOf(progress);
      break;
    case TRANSITION_FILL:
      progress += speed * dt;
      // Up to progress 1 the frame fades and uncovers the fill; from 1 to 2 it stays invisible
      // while Render fades the fill.
      frameAlpha = progress <= 1.0f ? AlphaOf(progress) : 0;
      if (progress > 2.0f) running = false;
      break;
    case TRANSITION_BUBBLES: {
      wipe -= speed * dt;
      // The source climbs in whole cells: wipe 1 gives y = 32 x 24 = 768, the bottom edge, and
      // wipe 0.5 gives 384.
      bubbles->MoveTo(512.0f, cell * std::trunc(24.0f * wipe), false);
      progress += 0.9f * dt;
      if (progress > 1.0f) {
        running = false;
        bubbles->Stop(false);
      }
      // Float division: the rows fade from the bottom up.
      for (int j = 0; j < rows; ++j) {
        // At progress 0 row 0 is opaque and row 24, at 24 / 32 = 0.75, keeps a quarter of its
        // alpha. No row fades before progress passes -0.75.
        const uint32_t c = WhiteFading(static_cast<float>(j) / 32.0f + progress);
        for (int i = 0; i < columns; ++i) grid->SetNodeColor(i, j, c);
      }
      break;
    }
    case TRANSITION_WIPE: {
      if (wipe <= 0.0f) running = false;  // one more step is drawn
      wipe -= speed * dt;
      // The last row made transparent: wipe 0.5 gives 12, and wipe 0 gives 24, the bottom row.
      const int k = static_cast<int>(24.0f - 24.0f * wipe);
      for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) grid->SetNodeColor(i, j, j <= k ? kWhite : 0xFFFFFFFFu);
      break;
    }
    case TRANSITION_WOBBLE: {
      if (wipe <= 0.0f) running = false;
      wipe -= speed * dt;
      // The shift grows from 0 to at most 4, so the picture does not jump when the effect starts.
      wobble = std::min(4.0f, wobble + 10.0f * speed * dt);
      const float phase = 10.0f * (1.0f - wipe);
      // The outermost nodes stay put, so no gap opens along the edges of the screen.
      for (int j = 1; j < rows - 1; ++j)
        for (int i = 1; i < columns - 1; ++i) {
          // Neighbours are 5.5 radians apart and so move out of step, while nodes with the same i
          // + j move together. The phase turns them all by 10 radians as wipe goes from 1 to 0.
          const float q = 5.5f * static_cast<float>(i + j) + phase;
          grid->SetNodeOffset(i, j, std::cos(q) * wobble, std::sin(q) * wobble, 0);
        }
      // Opaque until wipe drops below two thirds, then fading: wipe 1/3 gives half alpha, wipe 0
      // none.
      const uint32_t c = WhiteAlpha(std::min(1.0f, std::max(0.0f, 1.5f * wipe)));
      for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) grid->SetNodeColor(i, j, c);
      break;
    }
    default:
      break;
  }
}

void cTransition::Render() {
  if (running) {
    m_engine->SetDepthTest(false);
    frame->SetColor((static_cast<uint32_t>(std::clamp(frameAlpha, 0, 255)) << 24) | kWhite, -1);
    // The target's current texture, for the frame and the grid alike.
    vornTexture* captured = m_engine->GetTargetTexture(target);
    frame->SetTexture(captured);
    switch (kind) {
      case TRANSITION_FADE: frame->Draw(0.0f, 0.0f); break;
      case TRANSITION_ZOOM:
        // Start put the hot spot at this same point, so it stays still while the picture grows
        // from 1 to 3 times its size.
        frame->DrawTransformed(512.0f, 100.0f, 0.0f, 1.0f + 2.0f * progress, 1.0f + 2.0f * progress);
        break;
      case TRANSITION_GROW:
        frame->DrawTransformed(frame->hotX, frame->hotY, 0.0f, 1.0f + progress, 1.0f + progress);
        break;
      case TRANSITION_SWING_OUT:
        // The angle is in radians: at progress 1 it is -5 x 0.84 = -4.2, about two thirds of a
        // turn.
        frame->DrawTransformed(512.0f, 384.0f, -5.0f * std::sin(progress), 1.0f + 2.0f * progress,
                               1.0f + 2.0f * progress);
        break;
      case TRANSITION_SWING_IN:
        frame->DrawTransformed(512.0f, 384.0f, -5.0f * std::sin(progress), 1.0f - progress, 1.0f - progress);
        break;
      case TRANSITION_FILL:
        if (progress > 1.0f) fill->SetColor(static_cast<uint32_t>(AlphaOf(progress - 1.0f)) << 24, -1);
        // The fill goes under the frame; in the other order it would hide the frame from the
        // start.
        fill->DrawStretched(0.0f, 0.0f, kWidth, kHeight);
        frame->Draw(0.0f, 0.0f);
        break;
      case TRANSITION_BUBBLES:
      case TRANSITION_WIPE:
      case TRANSITION_WOBBLE:
        grid->SetTexture(captured);
        grid->Draw(0.0f, 0.0f);
        break;
      default:
        break;
    }
  }
  bubbles->Render();
}
