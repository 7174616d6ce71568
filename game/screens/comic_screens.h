// The comic screens: pages whose panels fade in one every two seconds with
// their captions, over a backdrop and under the "AquaIntro" scene, and a
// button that grows out of the bottom-right corner and leads on. One class
// runs every comic from a table; the intro has two pages.
#pragma once

#include <cstdint>

#include "engine/app/vorn_widget.h"

class Button;
class vornBitmapFont;
class vornSprite;
struct vornTexture;

// The timing the comics and the menu's help pages share.
namespace comic_pager {
constexpr float kStepSeconds = 2.0f;    // a new panel every two seconds
constexpr float kPageTurnGuard = 0.5f;  // a second page ignores clicks this long
// A panel fades in at one alpha per second, up to 1.
void FadeIn(float& alpha, float dt);
// The button step: the button grows in at five alphas per second, the step
// timer is held at 0; true when the button was clicked.
bool ButtonStep(Button* button, float& buttonAlpha, float& timer, float dt);
// timer += dt; past two seconds the step goes on by one and the timer is 0.
void Tick(float& timer, int32_t& step, float dt);
// The button grown to a share a of its size, out of the corner toward (948, 726).
void DrawButton(Button* button, float a);
// Leaving: the frame captured, the next screen (if any) shown modal, this
// one hidden (its OnHide runs here), then the fade started.
void Leave(int ownId, int nextId);
// The capture of the frame before a switch; the application's by default.
// Tests put a recorder here.
extern void (*s_capture)();
}  // namespace comic_pager

struct ComicPanel {
  int page;  // 0 or 1
  float u, v, w, h;  // texel rectangle
  float x, y;        // drawn at (top-left corner)
};

struct ComicCaption {
  const char* key;
  float x, y;  // centred on x; y is the top of the first line
  int panel;   // index into the member's panels
};

// One member of the family.
struct ComicDesc {
  int screenId;
  const char* files[2];  // the comic pages; the second may be null
  const ComicPanel* panels;
  int panelCount;
  int page1Panels;  // panels on the first page (all for one-page comics)
  const ComicCaption* captions;
  int captionCount;
  float fontScale;
  int nextScreen;
  uint8_t* (*seenFlag)();  // null: nothing to set on leaving
};

class ComicScreen : public vornWidget {
 public:
  static constexpr int kMaxPanels = 9;

  explicit ComicScreen(const ComicDesc& desc);
  ~ComicScreen() override;
  ComicScreen(const ComicScreen&) = delete;
  ComicScreen& operator=(const ComicScreen&) = delete;

  void OnShow() override;
  void OnHide() override;
  bool Update(float dt) override;
  bool Render() override;

  // The step at which the button of the page waits; the intro has one per page.
  int ButtonStep(int page) const;
  bool TwoPages() const { return m_desc.files[1] != nullptr; }
  int PageOfStep(int s) const { return TwoPages() && s > ButtonStep(0) ? 1 : 0; }
  const ComicDesc& Desc() const { return m_desc; }

  vornSprite* background = nullptr;
  vornTexture* textures[2] = {};
  vornSprite* panels[kMaxPanels] = {};
  float alphas[kMaxPanels] = {};
  int32_t step = 0;
  float timer = 0.0f;
  Button* button = nullptr;
  float buttonAlpha = 0.0f;

 private:
  void FreePictures();
  void CompletePage(int page);
  bool PanelDrawn(int panel) const;

  ComicDesc m_desc;
};

// The six members, with their tables.
class cIntro final : public ComicScreen {
 public:
  cIntro();
};
class cHogIntro final : public ComicScreen {
 public:
  cHogIntro();
};
class cBriefing1 final : public ComicScreen {
 public:
  cBriefing1();
};
class cBriefing2 final : public ComicScreen {
 public:
  cBriefing2();
};
class cFinal1 final : public ComicScreen {
 public:
  cFinal1();
};
class cFinal2 final : public ComicScreen {
 public:
  cFinal2();
};
