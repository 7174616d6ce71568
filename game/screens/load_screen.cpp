/*
 * Loads resources behind an animated picture, then waits for a click. Update moves the animation
 * and steps the state: LOADING asks the resource manager for more on each frame until it has none
 * left, LOADED swaps the captions and watches the mouse, LEAVING exchanges this screen for the
 * main menu. Render changes no animation state; it draws from the positions, angles and offsets
 * Update left behind.
 */
#include "game/screens/load_screen.h"

#include <cmath>
#include <numbers>

#include "engine/core/vorn_event.h"
#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/screen_id.h"
#include "game/app/shared_layers.h"
#include "game/app/transition.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kCentreX = 512.0f;
constexpr float kCentreY = 384.0f;
// A bubble this close has flown past the viewer; nearer would blow the
// projection up (and through zero, mirror it).
constexpr float kNearest = 1.0f;

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

void cLoadScreen::OnShow() {
  if (g_musicMgr) g_musicMgr->Play("loading", true, 6.0f);
  light = g_resMgr ? g_resMgr->GetSprite("ls_light") : nullptr;
  bubble = g_resMgr ? g_resMgr->GetSprite("ls_bubble") : nullptr;
  lightAngle = 0.0f;
  textOffset = 0.0f;
  state = LOADING;
  g_showCursor = false;
  for (Bubble& b : bubbles) b = Bubble{};
  // Drawn one by one: the order of the draws is part of the screen.
  for (Bubble& b : bubbles) {
    b.x = m_engine->RandomFloat(-512.0f, 512.0f);
    b.y = m_engine->RandomFloat(-384.0f, 384.0f);
    b.distance = m_engine->RandomFloat(0.0f, 255.0f);
    b.life = m_engine->RandomFloat(0.0f, 1.0f);
  }
}

// At distance 255 the projection factor 255 / distance is exactly 1, and life 0 draws the bubble
// at scale zero, so it grows into view instead of popping up.
void cLoadScreen::Respawn(Bubble& b) {
  b.x = m_engine->RandomFloat(-512.0f, 512.0f);
  b.y = m_engine->RandomFloat(-384.0f, 384.0f);
  b.distance = 255.0f;
  b.life = 0.0f;
}

bool cLoadScreen::Update(float dt) {
  lightAngle += 10.0f * dt;
  pulse += 8.0f * dt;
  for (Bubble& b : bubbles) {
    b.life += dt;
    // Must stay ahead of the divisions: after it the distance is at least kNearest. The step
    // toward the viewer comes last, so its result is checked on the next frame before it is used.
    if (b.life > 1.0f || b.distance < kNearest) Respawn(b);
    // Perspective: x = 100 lands 100 pixels from the centre at distance 255 and 500 pixels at
    // distance 51.
    b.screenX = 255.0f * b.x / b.distance;
    b.screenY = 255.0f * b.y / b.distance;
    b.distance -= 50.0f * dt;
  }
  switch (state) {
    case LOADING:
      if (TransitionRunning()) break;
      if (g_resMgr && g_resMgr->LoadNextOfGroup(-1)) break;
      state = LOADED;
      if (g_musicMgr) g_musicMgr->Stop("loading", 6.0f);
      g_showCursor = true;
      break;
    case LOADED: {
      // The offset takes 0.8 seconds to reach 80. Meanwhile "ClickMe" rises from 780, below the
      // 768-pixel screen, to 700, and "Loading" sinks from 700 to 780.
      textOffset = std::fmin(textOffset + 100.0f * dt, kMaxTextOffset);
      const vornEvent* event = g_app ? static_cast<CApp*>(g_app)->FrameEvent() : nullptr;
      if (event && event->IsDown(kLeftButton) && !TransitionRunning()) {
        state = LEAVING;
        // Captured while this screen is still the one shown; the exchange of screens follows in
        // the next Update, under LEAVING.
        static_cast<CApp*>(g_app)->CaptureScreen();
        if (g_transition) g_transition->Start(TRANSITION_BUBBLES, 1.0f, 0.0f, 0.0f, 0.0f);
      }
      break;
    }
    case LEAVING:
      if (m_owner) {
        m_owner->ShowScreen(SCREEN_MAINMENU, true);
        m_owner->HideScreen(m_id);
      }
      break;
    default:
      break;
  }
  return false;
}

bool cLoadScreen::Render() {
  m_engine->SetDepthTest(false);
  if (vornSprite* fon = g_resMgr ? g_resMgr->GetSprite("ls_fon") : nullptr) fon->DrawStretched(0, 0, 1024, 768);
  if (bubble) {
    for (const Bubble& b : bubbles) {
      const float life = std::fmin(std::fmax(b.life, 0.0f), 1.0f);
      // The bubble fades as it grows: life 0.25 gives floor(191.25) = 191, life 1 gives 0. The
      // alpha goes into the top byte of the colour.
      const auto alpha = static_cast<uint32_t>(std::floor(255.0f * (1.0f - life)));
      bubble->SetColor(alpha << 24 | 0x7F7FFFu, -1);
      bubble->DrawTransformed(kCentreX + b.screenX, kCentreY + b.screenY, life, life, life);
    }
  }
  if (light) {
    for (int a = 0; a < 360; a += 30) light->DrawTransformed(kCentreX, kCentreY, Radians(a + lightAngle), 3.0f, 3.0f);
  }
  if (g_resMgr) {
    if (vornSprite* pearl = g_resMgr->GetSprite("ls_pearl")) pearl->Draw(184.0f, 60.0f);
    if (vornSprite* logo = g_resMgr->GetSprite("ls_logo")) logo->Draw(512.0f, 111.0f);
    if (vornBitmapFont* font = g_resMgr->GetFont("font4")) {
      font->scale = 0.9f + 0.008f * std::sin(pulse);
      font->DrawText(512.0f, 780.0f - textOffset, VORN_ALIGN_CENTER, g_resMgr->GetText("ClickMe"));
      font->DrawText(512.0f, 700.0f + textOffset, VORN_ALIGN_CENTER, g_resMgr->GetText("Loading"));
    }
  }
  return false;
}
