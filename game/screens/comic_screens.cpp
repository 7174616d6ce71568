/*
 * Plays the story's comic pages: panels fade in one after another with their captions, and a
 * button turns the page or leaves. ComicScreen does this for every story screen from a ComicDesc,
 * and the classes at the end supply only their tables, files, next screen and seen flag. A single
 * step counter numbers the panels and the button waits; Update moves it, and PanelDrawn derives
 * from it what Render shows. The comic_pager functions hold the fading, timing and leaving, which
 * the help screen uses too.
 */
#include "game/screens/comic_screens.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/vorn_engine.h"
#include "engine/core/diag_log.h"
#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/screen_id.h"
#include "game/app/shared_layers.h"
#include "game/app/transition.h"
#include "game/gui/button.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"

namespace comic_pager {

namespace {
// When g_app is null or is not a CApp, the cast gives null and no picture is taken.
void CaptureThroughApp() {
  if (auto* app = dynamic_cast<CApp*>(g_app)) app->CaptureScreen();
}
}  // namespace

// Kept as a pointer so that the capture can be replaced or, with null, switched off; Leave tests
// it before the call.
void (*s_capture)() = &CaptureThroughApp;

// Adds dt itself, so a panel that starts at 0.1 is full after 0.9 seconds.
void FadeIn(float& alpha, float dt) { alpha = std::min(1.0f, alpha + dt); }

// The button needs 0.2 seconds to appear in full. Zeroing the timer on each call holds the current
// step, since the Tick that follows then counts only a single frame.
bool ButtonStep(Button* button, float& buttonAlpha, float& timer, float dt) {
  buttonAlpha = std::min(1.0f, buttonAlpha + 5.0f * dt);
  timer = 0.0f;
  return button && button->WasClicked();
}

// Takes at most one step per call and drops the time left over, so a long frame cannot skip a
// panel.
void Tick(float& timer, int32_t& step, float dt) {
  timer += dt;
  if (timer > kStepSeconds) {
    ++step;
    timer = 0.0f;
  }
}

// The button grows as it slides in: a = 0 puts it at (998, 746) with scale 0, a = 1 at (948, 726)
// in full size.
void DrawButton(Button* button, float a) {
  if (!button) return;
  button->SetPosition(998.0f - 50.0f * a, 746.0f - 20.0f * a);
  button->SetScale(a);
  button->Render(a);
}

// The capture has to come first, while the leaving screen is still the one shown. The next screen
// is shown before the old one is hidden, and a negative nextId only hides. The caller's OnHide
// runs in here, so its pictures and button must not be used afterwards.
void Leave(int ownId, int nextId) {
  if (s_capture) s_capture();
  if (g_app) {
    if (nextId >= 0) g_app->ShowScreen(nextId, true);
    g_app->HideScreen(ownId);
  }
  if (g_transition) g_transition->Start(TRANSITION_FILL, 1.0f, 0.0f, 0.0f, 0);
}

}  // namespace comic_pager

namespace {

constexpr int kLeftButton = 1;
constexpr uint32_t kCaptionInk = 0x002771u;

// Clamping first keeps the product within 0..255, so the shift cannot lose bits; 0.5 gives 127 in
// the top byte.
uint32_t WhiteWithAlpha(float a) {
  const float c = std::clamp(a, 0.0f, 1.0f);
  return (static_cast<uint32_t>(c * 255.0f) << 24) | 0xFFFFFFu;
}

// The descriptions carry these functions instead of addresses, so the flag is looked up only when
// its screen is being left.
uint8_t* IntroFlag() { return &g_profile.introSeen; }
uint8_t* Final1Flag() { return &g_profile.finalsSeen[0]; }
uint8_t* Final2Flag() { return &g_profile.finalsSeen[1]; }

// Some rectangles reach past their page's edge; what lies there is drawn
// past the screen's edge and not seen.
const ComicPanel kIntroPanels[] = {
    {0, 0, 0, 341, 271, 0, 0},       {0, 342, 0, 341, 271, 341, 0},   {0, 683, 0, 342, 271, 682, 0},
    {0, 0, 271, 341, 497, 0, 271},   {0, 341, 271, 683, 497, 341, 271}, {1, 0, 0, 446, 396, 0, 0},
    {1, 446, 0, 578, 396, 446, 0},   {1, 0, 396, 552, 372, 0, 396},   {1, 552, 396, 472, 372, 552, 396},
};
// The last number is the index of the panel whose alpha the caption shares. Intro_04 and Intro_05
// both name panel 4 and so appear together.
const ComicCaption kIntroCaptions[] = {
    {"Intro_00", 244, 3, 0},   {"Intro_01", 574, 3, 1},   {"Intro_02", 947, 34, 2},  {"Intro_03", 242, 410, 3},
    {"Intro_04", 596, 580, 4}, {"Intro_05", 726, 280, 4}, {"Intro_06", 175, 190, 5}, {"Intro_07", 237, 7, 5},
    {"Intro_08", 584, 90, 6},  {"Intro_09", 835, 7, 6},   {"Intro_10", 377, 440, 7}, {"Intro_11", 855, 460, 8},
};
const ComicPanel kTwoStrips[] = {{0, 0, 0, 1024, 384, 0, 0}, {0, 0, 384, 1024, 768, 0, 384}};
const ComicCaption kHogCaptions[] = {{"HOGIntro_00", 575, 174, 0}, {"HOGIntro_01", 510, 480, 1}};
const ComicCaption kBriefing1Captions[] = {{"Briefing1_00", 390, 63, 0}, {"Briefing1_01", 880, 540, 1}};
const ComicCaption kBriefing2Captions[] = {
    {"Briefing2_00", 390, 60, 0}, {"Briefing2_01", 305, 430, 1}, {"Briefing2_02", 910, 530, 1}};
const ComicPanel kFinal1Panels[] = {{0, 0, 0, 402, 396, 0, 0},
                                    {0, 403, 0, 1024, 396, 402, 0},
                                    {0, 0, 397, 402, 768, 0, 396},
                                    {0, 403, 397, 1024, 768, 402, 396}};
// Panel 2 has no caption, so the panel numbers here jump from 1 to 3.
const ComicCaption kFinal1Captions[] = {
    {"Final1_00", 190, 220, 0}, {"Final1_01", 790, 88, 1}, {"Final1_03", 875, 425, 3}};
const ComicPanel kFinal2Panels[] = {{0, 0, 0, 1024, 768, 0, 0}};
const ComicCaption kFinal2Captions[] = {{"Final2_00", 375, 430, 0}, {"Final2_01", 640, 580, 0}};

template <class T, int N>
constexpr int Count(const T (&)[N]) {
  return N;
}

}  // namespace

// The description is copied because the derived classes pass a temporary; the tables it points to
// are constants that outlive the screen. Clamping the counts keeps every later loop inside the
// fixed arrays.
ComicScreen::ComicScreen(const ComicDesc& desc) : m_desc(desc) {
  m_desc.panelCount = std::clamp(m_desc.panelCount, 0, kMaxPanels);
  m_desc.page1Panels = std::clamp(m_desc.page1Panels, 0, m_desc.panelCount);
}

ComicScreen::~ComicScreen() { FreePictures(); }

// The step at which a page waits for its button. The intro has 9 panels, 5 of them on the first
// page: steps 0 to 4 show those, 5 waits on Next, 6 to 9 show panels 5 to 8, and 10 waits on Ok.
int ComicScreen::ButtonStep(int page) const {
  return page == 0 ? m_desc.page1Panels : m_desc.panelCount + 1;
}

void ComicScreen::OnShow() {
  if (g_aquarium) g_aquarium->Load("AquaIntro");
  if (g_musicMgr) g_musicMgr->Play("about", true, 6.0f);
  step = 0;
  timer = 0.0f;
  // Panels whose turn has not come are drawn too, so they stand faintly on the page from the
  // start.
  std::fill(std::begin(alphas), std::end(alphas), 0.1f);
  buttonAlpha = 0.0f;
  FreePictures();
  background = new vornSprite("comix0.png", 0.0f, 0.0f, 512.0f, 512.0f);
  for (int p = 0; p < 2; ++p) {
    if (!m_desc.files[p] || !m_engine) continue;
    textures[p] = m_engine->LoadTexture(m_desc.files[p], 0, false);
    if (!textures[p]) vorn::DiagLog("comic page %s not loaded: its panels stay empty", m_desc.files[p]);
  }
  for (int i = 0; i < m_desc.panelCount; ++i) {
    const ComicPanel& c = m_desc.panels[i];
    // A page whose texture failed to load still gets its sprites, so the steps and captions run as
    // usual.
    panels[i] = new vornSprite(textures[c.page == 1 ? 1 : 0], c.u, c.v, c.w, c.h);
  }
  button = new Button;
  if (TwoPages()) button->SetKind(BUTTON_NEXT);
}

void ComicScreen::OnHide() {
  if (g_musicMgr) g_musicMgr->Stop("about", 6.0f);
  FreePictures();
}

// Sprites go before the textures they draw from. Every pointer ends as null, which lets OnShow,
// OnHide and the destructor each call this whatever came before.
void ComicScreen::FreePictures() {
  delete background;
  background = nullptr;
  for (vornSprite*& p : panels) {
    delete p;
    p = nullptr;
  }
  delete button;
  button = nullptr;
  for (vornTexture*& t : textures) {
    if (t && m_engine) m_engine->FreeTexture(t);
    t = nullptr;
  }
}

void ComicScreen::CompletePage(int page) {
  for (int i = 0; i < m_desc.panelCount; ++i)
    if (m_desc.panels[i].page == page) alphas[i] = 1.0f;
}

bool ComicScreen::Update(float dt) {
  if (g_aquarium) g_aquarium->Update(dt);
  if (button) button->Update(dt);
  if (TransitionRunning() || !button) return false;

  const int page = PageOfStep(step);
  const int buttonStep = ButtonStep(page);
  // A press during the build-up shows the whole page at once and jumps to its button. On the
  // second page it counts only after kPageTurnGuard, or the press on Next could complete that page
  // too.
  if (step < buttonStep && m_engine && m_engine->WasKeyPressed(kLeftButton) &&
      (page == 0 || timer > comic_pager::kPageTurnGuard)) {
    CompletePage(page);
    step = buttonStep;
  }

  if (step == buttonStep) {
    if (comic_pager::ButtonStep(button, buttonAlpha, timer, dt)) {
      if (TwoPages() && page == 0) {
        step = buttonStep + 1;
        button->SetKind(BUTTON_OK);
      } else {
        ++step;
        // Fetched before Leave but written after it; it points into the profile, which the freeing
        // of the pictures does not touch.
        uint8_t* seen = m_desc.seenFlag ? m_desc.seenFlag() : nullptr;
        // OnHide runs inside: the pictures and the button are gone after this.
        comic_pager::Leave(m_desc.screenId, m_desc.nextScreen);
        if (seen) *seen = 1;
        timer += dt;
        return false;
      }
    }
  } else if (step < buttonStep) {
    // The wait for Next took up one step number, so on the second page panels lag by one: step 6
    // of the intro fades in panel 5.
    const int panel = page == 0 ? step : step - 1;
    if (panel >= 0 && panel < m_desc.panelCount) comic_pager::FadeIn(alphas[panel], dt);
    if (page == 1) {
      // Page 1 fades away with the Next button while page 2 builds up.
      buttonAlpha = std::max(0.0f, buttonAlpha - 3.0f * dt);
      for (int i = 0; i < m_desc.page1Panels; ++i) alphas[i] = buttonAlpha;
    }
  }
  comic_pager::Tick(timer, step, dt);
  return false;
}

// Panels of the second page wait until Next has been clicked. Those of the first stay until
// buttonAlpha has run down to 0, and on a one-page screen they are always drawn.
bool ComicScreen::PanelDrawn(int i) const {
  if (m_desc.panels[i].page == 1) return step > ButtonStep(0);
  return !TwoPages() || step <= ButtonStep(0) || buttonAlpha > 0.0f;
}

bool ComicScreen::Render() {
  // Drawn from back to front: the backdrop, the panels, the captions, then the aquarium over them
  // all, with the button last.
  if (background) background->DrawStretched(0.0f, 0.0f, 1024.0f, 768.0f);
  for (int i = 0; i < m_desc.panelCount; ++i) {
    if (!panels[i] || !PanelDrawn(i)) continue;
    panels[i]->SetColor(WhiteWithAlpha(alphas[i]), -1);
    panels[i]->Draw(m_desc.panels[i].x, m_desc.panels[i].y);
  }
  vornBitmapFont* font = g_resMgr ? g_resMgr->GetFont("arial_pro") : nullptr;
  if (font) {
    font->scale = m_desc.fontScale;
    font->lineSpacing = 0.7f;
    for (int c = 0; c < m_desc.captionCount; ++c) {
      const ComicCaption& cap = m_desc.captions[c];
      // A caption is skipped when its panel is not drawn or its index lies outside the clamped
      // count, which would read past the filled panels.
      if (cap.panel < 0 || cap.panel >= m_desc.panelCount || !PanelDrawn(cap.panel)) continue;
      const float a = std::clamp(alphas[cap.panel], 0.0f, 1.0f);
      font->SetColor((static_cast<uint32_t>(a * 255.0f) << 24) | kCaptionInk);
      font->DrawText(cap.x, cap.y, VORN_ALIGN_CENTER, g_resMgr->GetText(cap.key));
    }
  }
  if (g_aquarium) g_aquarium->Render();
  comic_pager::DrawButton(button, buttonAlpha);
  return false;
}

// The 5 must match the number of leading kIntroPanels entries on page 0, because the step
// numbering is built on it.
cIntro::cIntro()
    : ComicScreen({SCREEN_INTRO, {"comix1.png", "comix2.png"}, kIntroPanels, Count(kIntroPanels), 5, kIntroCaptions,
                   Count(kIntroCaptions), 0.9f, SCREEN_MAP, &IntroFlag}) {}
// Both panels count as the first page, so the screen leaves at its first button. The null flag
// means that no viewing is recorded.
cHogIntro::cHogIntro()
    : ComicScreen({SCREEN_HOGINTRO, {"comix3.png", nullptr}, kTwoStrips, 2, 2, kHogCaptions, Count(kHogCaptions),
                   0.85f, SCREEN_GAME, nullptr}) {}
cBriefing1::cBriefing1()
    : ComicScreen({SCREEN_BRIEFING1, {"comix5.png", nullptr}, kTwoStrips, 2, 2, kBriefing1Captions,
                   Count(kBriefing1Captions), 0.85f, SCREEN_GAME, nullptr}) {}
cBriefing2::cBriefing2()
    : ComicScreen({SCREEN_BRIEFING2, {"comix6.png", nullptr}, kTwoStrips, 2, 2, kBriefing2Captions,
                   Count(kBriefing2Captions), 0.85f, SCREEN_GAME, nullptr}) {}
cFinal1::cFinal1()
    : ComicScreen({SCREEN_FINAL1, {"comix4.png", nullptr}, kFinal1Panels, 4, 4, kFinal1Captions,
                   Count(kFinal1Captions), 0.9f, SCREEN_MAP, &Final1Flag}) {}
// One panel carries both captions, so they fade in together and step 1 already waits for the
// button.
cFinal2::cFinal2()
    : ComicScreen({SCREEN_FINAL2, {"comix7.png", nullptr}, kFinal2Panels, 1, 1, kFinal2Captions,
                   Count(kFinal2Captions), 0.9f, SCREEN_MAP, &Final2Flag}) {}
