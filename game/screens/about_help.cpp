/*
 * Shows the credits as a looping scroll of text rows and the help as two pages turned with a
 * button. The credits text is parsed at each showing into rows, which Render walks from the top
 * while Update moves the scroll. Help runs on a step counter: steps 0 and 2 fade a page in, 1 and
 * 3 wait for the button, with the timing borrowed from comic_pager. Both screens leave through
 * comic_pager::Leave, which leads to OnHide, and there ReturnToMainMenu restores the menu.
 */
#include "game/screens/about_help.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/diag_log.h"
#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "engine/script/vorn_tokenizer.h"
#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/screen_id.h"
#include "game/app/shared_layers.h"
#include "game/gui/button.h"
#include "game/scene/aquarium.h"
#include "game/screens/comic_screens.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kEscape = 27;
constexpr uint32_t kHeadlineTint = 0x7FDFAFu;
constexpr uint32_t kLineTint = 0xFFFFFFu;

// The text goes through "%s", so a percent sign in the credits is copied as it stands and not read
// as a format.
void AppendRow(vornArray<AboutRow>& rows, uint8_t kind, const char* text) {
  AboutRow row{};
  row.kind = kind;
  std::snprintf(row.text, sizeof row.text, "%s", text);
  rows.PushBack(row);
}

}  // namespace

void ReadAboutRows(const char* sourceName, const char* text, int length, vornArray<AboutRow>& rows) {
  if (!text || length < 1) return;
  vornTokenizer t(sourceName, text, length);
  for (vornTokenKind k = t.NextToken(); k != VORN_TOK_END; k = t.NextToken()) {
    if (std::strcmp(t.Text(), "HEADLINE") != 0) continue;
    if (t.NextToken() == VORN_TOK_END) return;
    AppendRow(rows, 0, t.Text());
    // Whatever stands next is taken as the opening brace.
    if (t.NextToken() == VORN_TOK_END) return;
    // Shares k with the outer loop, so the test after it can tell a closing brace from the end of
    // the text. After a brace the outer loop reads on with the next token.
    for (k = t.NextToken(); k != VORN_TOK_END && k != VORN_TOK_CLOSE; k = t.NextToken()) AppendRow(rows, 1, t.Text());
    if (k == VORN_TOK_END) return;
  }
}

// The two slopes meet at the plateau of 255: y = 600 gives 700 - 600 = 100, y = 384 is clamped to
// 255, and y = 100 gives 100. Values that are not finite are turned away first, because converting
// NaN to int is undefined.
int AboutRowAlpha(float y) {
  if (!std::isfinite(y)) return 0;
  const float a = y <= 384.0f ? y : 700.0f - y;
  return static_cast<int>(std::clamp(a, 0.0f, 255.0f));
}

void ReturnToMainMenu() {
  if (g_musicMgr) g_musicMgr->Play("menu", true, 6.0f);
  if (g_aquarium) g_aquarium->Load("mainmenu");
  if (g_musicMgr) g_musicMgr->Stop("about", 6.0f);
}

// ------------------------------------------------------------------ about

cAbout::cAbout(const char* name) { std::snprintf(baseName, sizeof baseName, "%s", name ? name : ""); }

cAbout::~cAbout() { delete button; }

void cAbout::OnShow() {
  if (g_aquarium) g_aquarium->Load(baseName);
  if (g_musicMgr) g_musicMgr->Play("about", true, 6.0f);
  rows.Clear();
  char file[80];
  std::snprintf(file, sizeof file, "%s.txt", baseName);
  int size = 0;
  char* text = m_engine ? m_engine->ReadPackFile(file, &size) : nullptr;
  if (text) {
    ReadAboutRows(file, text, size, rows);
    // The rows hold their own copies of the text, so the file's buffer can go back at once.
    m_engine->FreePackFile(text);
  } else {
    vorn::DiagLog("%s not found: the credits stay empty", file);
  }
  scroll = 0.0f;
  // Deleting first keeps a second OnShow without an OnHide between them from leaking the old
  // button.
  delete button;
  button = new Button;
}

void cAbout::OnHide() {
  ReturnToMainMenu();
  delete button;
  button = nullptr;
  rows.Clear();
}

bool cAbout::Update(float dt) {
  if (g_aquarium) g_aquarium->Update(dt);
  if (button) button->Update(dt);
  phase += 4.0f * dt;
  scroll += kScrollSpeed * dt;
  // The scroll and the scene keep running during a transition; only leaving has to wait for its
  // end.
  if (TransitionRunning()) return false;
  const bool escape = m_engine && m_engine->WasKeyPressed(kEscape);
  // The -1 means that no other screen is shown. OnHide has freed the button and the rows when this
  // returns, so nothing after it may use them.
  if (escape || (button && button->WasClicked())) comic_pager::Leave(SCREEN_ABOUT, -1);
  return false;
}

bool cAbout::Render() {
  if (g_aquarium) g_aquarium->Render();
  vornBitmapFont* font = g_resMgr ? g_resMgr->GetFont("font4") : nullptr;
  // At scroll 0 a leading headline lands at 700 + 75 = 775, just below the 768 high screen, so the
  // list enters from the bottom edge.
  float y = 700.0f - scroll;
  for (int i = 0; i < rows.Count(); ++i) {
    const AboutRow& row = rows.Items()[i];
    y += row.kind == 0 ? 75.0f : 40.0f;
    // y has already advanced, so the list still wraps round at the right moment when the font is
    // missing.
    if (!font) continue;
    const uint32_t alpha = static_cast<uint32_t>(AboutRowAlpha(y));
    font->SetColor((alpha << 24) | (row.kind == 0 ? kHeadlineTint : kLineTint));
    // A gentle wave in size, between 0.892 and 0.908, that travels through the rows as phase
    // grows.
    font->scale = 0.9f + 0.008f * std::sin(0.005f * y + phase);
    font->lineSpacing = 1.0f;
    font->DrawText(512.0f, y, VORN_ALIGN_CENTER, row.text);
  }
  // The whole list has gone off the top: it rises again from the bottom.
  if (y < 0.0f) scroll = 0.0f;
  if (button) {
    button->SetPosition(948.0f, 726.0f);
    button->SetScale(1.0f);
    button->Render(1.0f);
  }
  return false;
}

// ------------------------------------------------------------------- help

cMMHelp::~cMMHelp() { FreePictures(); }

// Sprites go before the textures they were built on. Each pointer is set to null, so OnShow,
// OnHide and the destructor can all call this in any order.
void cMMHelp::FreePictures() {
  for (vornSprite*& p : pages) {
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

void cMMHelp::OnShow() {
  if (g_aquarium) g_aquarium->Load("help");
  if (g_musicMgr) g_musicMgr->Play("about", true, 6.0f);
  timer = 0.0f;
  pageAlpha[0] = pageAlpha[1] = 0.1f;
  step = 0;
  buttonAlpha = 0.0f;
  FreePictures();
  const char* files[2] = {"help_page_01.png", "help_page_02.png"};
  for (int p = 0; p < 2; ++p) {
    textures[p] = m_engine ? m_engine->LoadTexture(files[p], 0, false) : nullptr;
    if (!textures[p]) vorn::DiagLog("help page %s not loaded: it stays empty", files[p]);
    // The sprite is made even when the texture is null, so a missing page still takes its turn in
    // the steps.
    pages[p] = new vornSprite(textures[p], 0.0f, 0.0f, 1024.0f, 768.0f);
  }
  button = new Button;
  button->SetKind(BUTTON_NEXT);
}

void cMMHelp::OnHide() {
  ReturnToMainMenu();
  FreePictures();
}

bool cMMHelp::Update(float dt) {
  if (g_aquarium) g_aquarium->Update(dt);
  if (button) button->Update(dt);
  if (TransitionRunning() || !button) return false;
  // A press completes the page that is fading in and moves on to its button step. On the second
  // page the timer must first pass kPageTurnGuard, so that the press on Next does not complete
  // that page as well.
  if (m_engine && m_engine->WasKeyPressed(kLeftButton)) {
    if (step == 0) {
      pageAlpha[0] = 1.0f;
      step = 1;
    } else if (step >= 2 && timer > comic_pager::kPageTurnGuard) {
      pageAlpha[1] = 1.0f;
      step = 3;
    }
  }
  switch (step) {
    case 0: comic_pager::FadeIn(pageAlpha[0], dt); break;
    case 1:
      if (comic_pager::ButtonStep(button, buttonAlpha, timer, dt)) {
        step = 2;
        button->SetKind(BUTTON_OK);
      }
      break;
    case 2: comic_pager::FadeIn(pageAlpha[1], dt); break;
    case 3:
      if (comic_pager::ButtonStep(button, buttonAlpha, timer, dt)) {
        step = 4;
        // OnHide runs inside: the pages and the button are gone after this.
        comic_pager::Leave(SCREEN_MMHELP, -1);
        return false;
      }
      break;
    default: break;
  }
  // Moves steps 0 and 2 on by time. In steps 1 and 3 ButtonStep has just zeroed the timer, so the
  // screen stays there until the click.
  comic_pager::Tick(timer, step, dt);
  return false;
}

bool cMMHelp::Render() {
  if (g_aquarium) g_aquarium->Render();
  for (int p = 0; p < 2; ++p) {
    // Update only raises buttonAlpha, so the first page stays drawn beneath the second while that
    // one fades in.
    const bool drawn = p == 0 ? (step < 2 || buttonAlpha > 0.0f) : step >= 2;
    if (!drawn || !pages[p]) continue;
    const float a = std::clamp(pageAlpha[p], 0.0f, 1.0f);
    pages[p]->SetColor((static_cast<uint32_t>(a * 255.0f) << 24) | 0xFFFFFFu, -1);
    pages[p]->DrawStretched(93.0f, 70.0f, 931.0f, 698.0f);
  }
  comic_pager::DrawButton(button, buttonAlpha);
  return false;
}
