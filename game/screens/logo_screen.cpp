/*
 * Runs a slide show driven by one timer, one counter and one owned picture. On a click or when the
 * timer runs out, Update captures the old picture, starts the transition and puts up the next
 * slide, or goes to the loading screen once the counter has passed kLastSlide. While a transition
 * runs, neither clicks nor the timer are looked at.
 */
#include "game/screens/logo_screen.h"

#include <cstdio>

#include "engine/core/diag_log.h"
#include "engine/draw/sprite.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/screen_id.h"
#include "game/app/shared_layers.h"
#include "game/app/transition.h"

namespace {

constexpr int kLeftButton = 1;
constexpr uint32_t kDarkCorners = 0x2F000000u;
constexpr uint32_t kPlainCorners = 0xFFFFFFFFu;
// The picture that closes the show early when a slide is missing.
constexpr const char* kFallback = "logo7.png";

bool Expired(const vornTickTimer& t) { return vornTickCount() - t.start > t.period; }

}  // namespace

cLogo::~cLogo() { delete picture; }

// Replaces the owned picture, so at most one exists at a time. A failed load is only logged;
// Render then leaves the cleared screen empty.
void cLogo::SetPicture(const char* file, uint32_t corners) {
  delete picture;
  picture = new vornSprite(file, 0.0f, 0.0f, 1024.0f, 768.0f);
  if (!picture->GetTexture()) vorn::DiagLog("logo: picture \"%s\" could not be loaded", file);
  picture->SetColor(corners, -1);
}

void cLogo::OnShow() {
  // The first switch captures this dark frame, so the first slide comes out
  // of the dark.
  timer.Restart(3);
  // Names the slide the next switch will load, so logo1 comes again, this time with plain corners.
  slide = 1;
  SetPicture("logo\\logo1.png", kDarkCorners);
  g_showCursor = false;
}

void cLogo::OnHide() {
  delete picture;
  picture = nullptr;
}

bool cLogo::Update(float) {
  if (TransitionRunning()) return false;
  if (!Expired(timer) && !m_engine->WasKeyPressed(kLeftButton)) return false;
  // Has to come before SetPicture, or the transition would start from the new slide.
  if (g_app) static_cast<CApp*>(g_app)->CaptureScreen();
  if (g_transition) g_transition->Start(TRANSITION_WOBBLE, 1.0f, 0.0f, 0.0f, 0.0f);
  if (slide <= kLastSlide) {
    timer.Restart(kSlideMs);
    char file[32];
    std::snprintf(file, sizeof file, "logo\\logo%i.png", static_cast<int>(slide));
    int size = 0;
    // The read only tests that the file is there: the data is released at once and the sprite
    // loads it by name.
    if (char* data = m_engine->ReadPackFile(file, &size)) {
      m_engine->FreePackFile(data);
      SetPicture(file, kPlainCorners);
    } else {
      vorn::DiagLog("logo: \"%s\" missing; the show ends with \"%s\"", file, kFallback);
      // The increment below makes this 6, so the next switch leaves for the loading screen.
      slide = kLastSlide;
      SetPicture(kFallback, kPlainCorners);
    }
  } else if (m_owner) {
    m_owner->ShowScreen(SCREEN_LOADING, true);
    m_owner->HideScreen(m_id);
  }
  ++slide;
  return false;
}

bool cLogo::Render() {
  m_engine->ClearBuffers(0, true, false, false);
  // A picture without a texture would draw as a white sheet.
  if (picture && picture->GetTexture()) picture->Draw(0.0f, 0.0f);
  return false;
}
