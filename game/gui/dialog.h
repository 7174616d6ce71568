// The heroine's speech bubble: a text and up to two buttons that fade and
// grow in and out, placed by the side of the screen it points from.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/c_vorn.h"
#include "engine/util/tick_timer.h"

class Button;
class vornBitmapFont;
class vornSprite;

enum DialogType : int32_t {
  DIALOG_OK = 1,         // first: Ok
  DIALOG_NEXT = 2,       // first: Next
  DIALOG_YES_NO = 3,     // first: Yes, second: No
  DIALOG_CLOSE = 4,      // first: Close
  DIALOG_SELF = 5,       // no buttons; a click a second after it is shown closes it
  DIALOG_TIMED = 6,      // first: Timed, second: Untimed
};

class Dialog : public vornBasic {
 public:
  Dialog();
  ~Dialog() override;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // The text is copied.
  void Show(float px, float py, int dialogType, float textScaleIn, float bubbleScaleIn, const char* shownText);
  void Update(float dt);
  void Render(float alpha);
  // 1 when the first button was clicked, else 2 for the second, else 0; a
  // second button's click stays pending while the first's is taken.
  int GetResult();
  void FadeIn() { state = 1; }
  void FadeOut() { state = 3; }
  void Hide() { state = 0; }
  // Whether the bubble's type draws buttons, and where their row lies at a
  // bubble scale, fully grown.
  bool HasButtons() const;
  float ButtonRowY(float scale) const;

  vornBitmapFont* font = nullptr;  // from the resource manager
  vornSprite* bubble = nullptr;    // own copy of "guiDialog"
  Button* first = nullptr;
  Button* second = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  float textScale = 1.0f;
  float bubbleScale = 0.7f;
  float fade = 1.0f;
  vornTickTimer timer;
  int32_t state = 0;  // 0 off, 1 fading in, 2 shown, 3 fading out
  int32_t type = 0;
  float hotX = 0.0f;
  float hotY = 0.0f;
  float buttonOffsetX = 0.0f;
  float buttonOffsetY = 0.0f;
  bool flipped = false;
  bool below = false;
  std::string text;
};
