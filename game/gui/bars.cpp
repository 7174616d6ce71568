/*
 * Slides, updates and draws the two bars at the top of the screen, one for the map and one for the
 * game. BarSlide moves a bar between kHidden and 0, and the buttons answer only when it is open
 * and at rest. Each Update steps the slide, then reads the mouse into the BarButton flags and
 * eases glows and scales; GetResult turns those flags into one answer and Render draws from the
 * same state. The game bar also eases its shown time and score towards the values in g_profile.
 * Pictures and fonts are borrowed from g_resMgr, except the copies made by OwnCopy.
 */
#include "game/gui/bars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "engine/core/diag_log.h"
#include "engine/draw/bitmap_font.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/gui/text_format.h"
#include "game/profile/profile_files.h"

namespace {

constexpr int kLeftButton = 1;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kFaintGlow = 0x3FFFFFFFu;
constexpr uint32_t kClockLow = 0xFFDFFF10u;
// In milliseconds and compared strictly, so 63999 counts as low and 64000 does not.
constexpr int kClockLowBelow = 64000;
// Room for the level title in the bar's left window, and for
// the "click the field" note under the clock.
constexpr float kLevelTitleWidth = 240.0f;
constexpr float kClickFieldWidth = 420.0f;

uint32_t WhiteWithAlpha(float a) {
  return (static_cast<uint32_t>(255.0f * std::clamp(a, 0.0f, 1.0f)) << 24) | 0xFFFFFFu;
}

// Null is an accepted result: the drawing helpers below skip it, so a missing picture leaves a gap
// and the rest of the bar still works.
vornSprite* Sprite(const char* name) {
  vornSprite* s = g_resMgr ? g_resMgr->GetSprite(name) : nullptr;
  if (!s) vorn::DiagLog("bars: sprite \"%s\" is not declared; it is not drawn", name);
  return s;
}

// The caller deletes the copy. The bars change its colour or texture rectangle, which must not
// reach the manager's own sprite.
vornSprite* OwnCopy(const char* name) {
  vornSprite* s = Sprite(name);
  return s ? new vornSprite(*s) : nullptr;
}

vornBitmapFont* Font(const char* name) { return g_resMgr ? g_resMgr->GetFont(name) : nullptr; }
const char* Text(const char* name) { return g_resMgr ? g_resMgr->GetText(name) : ""; }

void Draw(vornSprite* s, float x, float y) {
  if (s) s->Draw(x, y);
}
void DrawTurned(vornSprite* s, float x, float y, float angle, float scale) {
  if (s) s->DrawTransformed(x, y, angle, scale, scale);
}
void DrawGlow(vornSprite* glow, uint32_t color, float x, float y, float angle, float scale) {
  if (!glow) return;
  glow->SetColor(color, -1);
  glow->DrawTransformed(x, y, angle, scale, scale);
}

// v moved by delta, not past limit.
float Toward(float v, float delta, float limit) {
  // The sign of delta picks the side to stop at: 0.95 + 0.1 with limit 1 gives 1, and 0.05 - 0.1
  // with limit 0 gives 0.
  return delta >= 0 ? std::min(limit, v + delta) : std::max(limit, v + delta);
}

// One button's update while its bar is fully shown. glow and scale may be null.
void StepButton(c_VORN* e, const vornRect& r, float mx, float my, float dt, BarButton* b, float* glow, float* scale) {
  if (r.Contains(mx, my)) {
    b->hover = true;
    if (glow) *glow = Toward(*glow, 2.0f * dt, 1.0f);
    if (scale) {
      *scale = Toward(*scale, 0.3f * dt, 1.05f);
      // Holding the button shrinks it by dt, faster than the 0.3 dt it has just gained, but not
      // below 1.02. Once released it grows back to 1.05.
      if (e->IsKeyHeld(kLeftButton)) *scale = std::max(1.02f, *scale - dt);
    }
    // Only the release counts, wherever the press began. The flag is written afresh on each step,
    // so it must be read before the next one.
    b->clicked = e->WasKeyReleased(kLeftButton);
  } else {
    b->hover = false;
    b->clicked = false;
    if (glow) *glow = Toward(*glow, -2.0f * dt, 0.0f);
    if (scale) *scale = Toward(*scale, -0.3f * dt, 1.0f);
  }
}

// Stands in for StepButton during a slide, when the mouse is not read: everything eases back to
// glow 0 and scale 1.
void Fade(float dt, std::initializer_list<float*> glows, std::initializer_list<float*> scales) {
  for (float* g : glows) *g = Toward(*g, -2.0f * dt, 0.0f);
  for (float* s : scales) *s = Toward(*s, -0.3f * dt, 1.0f);
}

vornRect Rect(float x1, float y1, float x2, float y2) {
  vornRect r;
  r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
  return r;
}

}  // namespace

// ---- shared pieces

bool BarSlide::Open() {
  // A call during a slide is refused, so a bar on its way cannot be turned round; the caller sees
  // false and has to ask again later.
  if (open || moving) return false;
  speed = 20.1f;
  open = true;
  moving = true;
  return true;
}

bool BarSlide::Close() {
  if (!open || moving) return false;
  speed = 1.0f;
  open = false;
  moving = true;
  return true;
}

void BarSlide::Step(float dt) {
  // Stands before the test for moving, so the glow keeps turning while the bar rests.
  glowAngle += 1.5f * dt;
  if (!moving) return;
  if (open) {
    // Opening starts fast and brakes: 20 x 20.1 = 402 pixels per unit of dt at first, falling to
    // 20 at the floor of 1. Without that floor the bar would creep ever more slowly towards its
    // place.
    speed = std::max(1.0f, speed - 2.0f * dt * speed);
    y += 20.0f * speed * dt;
    moving = !(y > 0.0f);
    // Overshoot is cut to exactly 0, because the button rectangles are fixed for a bar resting
    // there.
    if (!moving) y = 0.0f;
  } else {
    // Closing is the reverse: it starts at speed 1 and gathers pace until the bar is past kHidden.
    speed += 8.0f * dt * speed;
    y -= 20.0f * speed * dt;
    moving = !(y < kHidden);
    if (!moving) y = kHidden;
  }
}

// Here r is the share of time left. Red holds up to 0.2, green is then mixed in until yellow at
// 0.5, yellow holds to 0.7, and red drains away to pure green at 1. At r = 0.35 the green byte is
// about half, 127.
uint32_t TimeBarColor(float r) {
  // The negated test sends NaN to red as well, before any conversion to an integer.
  if (!(r > 0.2f)) return 0xFFFF0000u;
  if (r < 0.5f) return 0xFFFF0000u | (static_cast<uint32_t>(255.0f * (r - 0.2f) / 0.3f) << 8);
  if (r < 0.7f) return 0xFFFFFF00u;
  return 0xFF00FF00u | (static_cast<uint32_t>(255.0f * (1.0f - std::min(1.0f, (r - 0.7f) / 0.3f))) << 16);
}

int ClockMilliseconds(float milliseconds) {
  // Converting a float beyond the range of int is undefined, hence the cap at 2.0e9. Negative
  // values and NaN fail the first test and give 0.
  return milliseconds > 0.0f ? static_cast<int>(std::min(milliseconds, 2.0e9f)) : 0;
}

std::string ClockText(float milliseconds) {
  const int t = ClockMilliseconds(milliseconds);
  char buf[16];
  // Whole hours are dropped: 3725000 ms leaves 125000, shown as 02:05.
  std::snprintf(buf, sizeof buf, "%02i:%02i", (t % 3600000) / 60000, (t % 60000) / 1000);
  return buf;
}

// The format is a text from the resources, so it is checked before it reaches snprintf, where a
// conversion without a matching argument would be undefined.
bool IsIntThenStringFormat(const char* format) {
  std::string letters;
  return FormatConversions(format, &letters) && (letters == "ds" || letters == "is");
}

// A format that fails the check gives the bare name, and a null name counts as empty. Results
// longer than 1023 characters are cut by snprintf.
std::string LevelTitle(const char* format, int number, const char* name) {
  if (!name) name = "";
  if (!IsIntThenStringFormat(format)) return name;
  char buf[1024];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // Checked above: one integer, then one string.
  std::snprintf(buf, sizeof buf, format, number, name);
#pragma GCC diagnostic pop
  return buf;
}

// Drops characters from the end until the rest fits, down to an empty string if need be. Without a
// font nothing can be measured and the text comes back whole.
std::string FitText(vornBitmapFont* font, const std::string& text, float maxWidth) {
  if (!font) return text;
  std::string out = text;
  while (!out.empty() && font->GetTextWidth(out.c_str(), false) > maxWidth) out.pop_back();
  return out;
}

// ---- the map bar

const vornRect MapGui::kRects[4] = {Rect(3, 1, 89, 70), Rect(934, 1, 1020, 70), Rect(140, 3, 395, 30),
                                    Rect(623, 3, 877, 30)};

MapGui::MapGui() {
  panel = Sprite("guiMap");
  playN = Sprite("guiButtonPlayN");
  menuN = Sprite("guiButtonMenuN");
  newGameN = Sprite("guiButtonNewGameN");
  achieveN = Sprite("guiButtonAchieveN");
  playHi = Sprite("guiButtonPlayHi");
  menuHi = Sprite("guiButtonMenuHi");
  newGameHi = Sprite("guiButtonNewGameHi");
  achieveHi = Sprite("guiButtonAchieveHi");
  glow = OwnCopy("RayGlow");
  font = Font("sevilla_decor");
}

MapGui::~MapGui() { delete glow; }

void MapGui::Open() {
  // A click the bar took before it closed is not reported again.
  if (slide.Open())
    for (BarButton& b : buttons) b.clicked = false;
}

void MapGui::Close() { slide.Close(); }

// Index i answers as value i + 1, so kRects, buttons and MapGuiButton must keep the same order.
// The rectangles do not overlap, so one release marks at most one button.
MapGuiButton MapGui::GetResult() const {
  for (int i = 0; i < 4; ++i)
    if (buttons[i].clicked) return static_cast<MapGuiButton>(i + 1);
  return MAPGUI_NONE;
}

void MapGui::Update(float dt) {
  slide.Step(dt);
  if (slide.moving) {
    Fade(dt, {&playGlow, &menuGlow}, {});
    return;
  }
  if (!slide.open) return;
  float mx = 0, my = 0;
  m_engine->GetMousePosition(&mx, &my);
  // The last two buttons only swap pictures on hover and have no glow to step.
  float* glows[4] = {&playGlow, &menuGlow, nullptr, nullptr};
  for (int i = 0; i < 4; ++i) StepButton(m_engine, kRects[i], mx, my, dt, &buttons[i], glows[i], nullptr);
}

void MapGui::Render() {
  if (!slide.open && !slide.moving) return;
  const float y = slide.y;
  // Both pictures are drawn before the panel, so its edges lie over them.
  Draw(buttons[2].hover ? newGameHi : newGameN, 138, y + 3);
  Draw(buttons[3].hover ? achieveHi : achieveN, 621, y + 3);
  Draw(panel, 512, y);
  const struct {
    float x, alpha;
    vornSprite* picture;
  } round[2] = {{60, playGlow, buttons[0].hover ? playHi : playN}, {962, menuGlow, buttons[1].hover ? menuHi : menuN}};
  for (const auto& b : round) {
    // The wide glow under the picture follows the hover; the faint one over it is constant and
    // turns the other way.
    DrawGlow(glow, WhiteWithAlpha(b.alpha), b.x, y + 33, -slide.glowAngle, 3);
    Draw(b.picture, b.x, y + 33);
    DrawGlow(glow, kFaintGlow, b.x, y + 33, slide.glowAngle, 2);
  }
  Draw(g_resMgr ? g_resMgr->GetSprite("guiMapText") : nullptr, 512, y + 32);
}

// ---- the game bar

const vornRect GameGui::kRects[kCount] = {Rect(3, 1, 89, 70), Rect(934, 1, 1020, 70), Rect(110, 50, 165, 105),
                                          Rect(785, 45, 845, 105), Rect(655, 50, 768, 87)};

GameGui::GameGui() {
  num = Font("num");
  panel = Sprite("guiGame");
  clearPicture = Sprite("guiButtonClear");
  normal[kPause] = Sprite("guiButtonPauseN");
  hovered[kPause] = Sprite("guiButtonPauseHi");
  normal[kMenu] = Sprite("guiButtonMenuN");
  hovered[kMenu] = Sprite("guiButtonMenuHi");
  normal[kHelp] = Sprite("guiButtonHelpN");
  hovered[kHelp] = Sprite("guiButtonHelpHi");
  normal[kHint] = Sprite("guiButtonHintN");
  hovered[kHint] = Sprite("guiButtonHintHi");
  normal[kSkip] = Sprite("guiButtonSkipN");
  hovered[kSkip] = Sprite("guiButtonSkipHi");
  glow = OwnCopy("RayGlow");
  timeScroll = OwnCopy("guiTimeScroll");
  Reset();
}

GameGui::~GameGui() {
  delete glow;
  delete timeScroll;
}

void GameGui::Reset() {
  slide = BarSlide{};
  pauseGlow = menuGlow = helpGlow = skipGlow = 0.0f;
  helpScale = hintScale = skipScale = 1.0f;
  for (BarButton& b : buttons) b = BarButton{};
  levelNumber = 0;
  clockOn = true;
  shownTime = 0.0f;
  // Above 0, so the share of time left can be worked out even before Open brings the real budget.
  budget = 1.0f;
  shownScore = 0.0f;
}

void GameGui::Open() {
  // A refused call leaves the shown time and score alone, so repeating it does not make them jump.
  if (!slide.Open()) return;
  for (BarButton& b : buttons) b.clicked = false;
  shownTime = g_profile.timeLeft;
  budget = static_cast<float>(static_cast<uint32_t>(g_profile.timeBudget));
  // The profile counts levels from 0 and the titles from 1.
  levelNumber = g_profile.current + 1;
  shownScore = static_cast<float>(g_profile.totalScore) + static_cast<float>(g_profile.levelScore);
}

void GameGui::Close() { slide.Close(); }

GameGuiButton GameGui::GetResult() const {
  // Each index is paired with its result by name, so the two enums need not run in the same order.
  const std::pair<Index, GameGuiButton> order[] = {{kPause, GAMEGUI_PAUSE},
                                                   {kMenu, GAMEGUI_MENU},
                                                   {kHint, GAMEGUI_HINT},
                                                   {kHelp, GAMEGUI_HELP},
                                                   {kSkip, GAMEGUI_SKIP}};
  for (const auto& [i, result] : order)
    if (buttons[i].clicked) return result;
  return GAMEGUI_NONE;
}

void GameGui::Update(float dt) {
  slide.Step(dt);
  if (slide.moving) {
    Fade(dt, {&pauseGlow, &menuGlow, &helpGlow, &skipGlow}, {&helpScale, &hintScale, &skipScale});
    return;
  }
  if (!slide.open) return;
  {
    float mx = 0, my = 0;
    m_engine->GetMousePosition(&mx, &my);
    StepButton(m_engine, kRects[kPause], mx, my, dt, &buttons[kPause], &pauseGlow, nullptr);
    StepButton(m_engine, kRects[kMenu], mx, my, dt, &buttons[kMenu], &menuGlow, nullptr);
    StepButton(m_engine, kRects[kHint], mx, my, dt, &buttons[kHint], nullptr, &hintScale);
    StepButton(m_engine, kRects[kHelp], mx, my, dt, &buttons[kHelp], &helpGlow, &helpScale);
    StepButton(m_engine, kRects[kSkip], mx, my, dt, &buttons[kSkip], &skipGlow, &skipScale);
  }
  // With the clock off the shown time and score stand still, while the buttons above go on
  // working.
  if (!clockOn) return;
  const float left = g_profile.timeLeft;
  // The shown time moves by at most 150000 ms per unit of dt, so a jump of 30000 takes 0.2 units;
  // min and max stop it exactly on the target.
  shownTime =
      left > shownTime ? std::min(left, shownTime + 150000.0f * dt) : std::max(left, shownTime - 150000.0f * dt);
  const float score = static_cast<float>(g_profile.totalScore) + static_cast<float>(g_profile.levelScore);
  // Gains count up slowly and losses ten times faster: 50 points take 0.5 units of dt to add and
  // 0.05 to remove.
  shownScore =
      score > shownScore ? std::min(score, shownScore + 100.0f * dt) : std::max(score, shownScore - 1000.0f * dt);
}

void GameGui::DrawTimeBar() {
  // A budget of 0 (or less) is bad level data: no bar rather than inf or NaN.
  if (!timeScroll || !(budget > 0.0f)) return;
  const float rx = timeScroll->texX, ry = timeScroll->texY, rw = timeScroll->texW, rh = timeScroll->texH;
  const float r = shownTime / budget;
  // With rh = 40 and r = 0.25, h is 10 and the strip is drawn 30 lower, so the bar drains from the
  // top while its foot stays in place. The clamp covers a time below 0 or above the budget.
  const float h = std::clamp(rh * r, 0.0f, rh);
  timeScroll->SetColor(TimeBarColor(r), -1);
  timeScroll->SetTextureRect(rx, ry + rh - h, rw, h, true);
  timeScroll->Draw(510, slide.y + rh - h);
  // The next call reads the full size from the sprite again; left cut, the bar could never grow
  // back.
  timeScroll->SetTextureRect(rx, ry, rw, rh, true);
}

void GameGui::Render(bool showHint, bool hintReady, bool showHelp, bool clockStarted) {
  if (!slide.open && !slide.moving) return;
  const float y = slide.y;
  vornBitmapFont* font4 = Font("font4");
  const bool timed = !g_profile.timeless;
  auto picture = [&](Index i) { return buttons[i].hover ? hovered[i] : normal[i]; };

  // Goes under the panel, which is drawn after it.
  if (clockStarted && timed) DrawTimeBar();
  Draw(clearPicture, 138, y + 3);
  Draw(clearPicture, 621, y + 3);
  Draw(panel, 512, y);
  const struct {
    Index i;
    float x, alpha;
  } round[2] = {{kPause, 60, pauseGlow}, {kMenu, 962, menuGlow}};
  for (const auto& b : round) {
    Draw(picture(b.i), b.x, y + 33);
    DrawGlow(glow, WhiteWithAlpha(b.alpha), b.x, y + 33, -slide.glowAngle, 3);
    DrawGlow(glow, kFaintGlow, b.x, y + 33, slide.glowAngle, 2);
  }
  if (showHelp) {
    // Hover shows full white at once; the eased helpGlow is seen only as it fades after the mouse
    // leaves.
    DrawGlow(glow, buttons[kHelp].hover ? kWhite : WhiteWithAlpha(helpGlow), 110, y + 75, -slide.glowAngle, 3);
    DrawTurned(picture(kHelp), 90, y + 50, 0, helpScale);
    DrawGlow(glow, kFaintGlow, 110, y + 75, slide.glowAngle, 2);
  }
  // This flag governs the skip button too, so both appear and vanish together.
  if (showHint) {
    if (hintReady) {
      if (buttons[kHint].hover) DrawGlow(glow, kWhite, 815, y + 75, -slide.glowAngle, 3);
      // A ready hint shows the lit picture even without the mouse on it; hover then adds only the
      // glow and the scale.
      DrawTurned(hovered[kHint], 785, y + 45, 0, hintScale);
    } else {
      DrawTurned(normal[kHint], 785, y + 45, 0, hintScale);
    }
    DrawGlow(glow, kFaintGlow, 815, y + 75, slide.glowAngle, 2);
    DrawGlow(glow, buttons[kSkip].hover ? kWhite : WhiteWithAlpha(skipGlow), 700, y + 75, -slide.glowAngle, 3);
    DrawTurned(picture(kSkip), 650, y + 45, 0, skipScale);
    DrawGlow(glow, kFaintGlow, 700, y + 75, slide.glowAngle, 2);
  }
  Draw(g_resMgr ? g_resMgr->GetSprite("guiScoreText") : nullptr, 670, y + 8);
  if (clockStarted) {
    if (timed) {
      Draw(g_resMgr ? g_resMgr->GetSprite("guiTimeText") : nullptr, 500, y + 15);
      if (num) {
        // This font also draws the score below, so colour and scale are set anew before each text.
        num->SetColor(ClockMilliseconds(shownTime) < kClockLowBelow ? kClockLow : kWhite);
        num->scale = 0.6f;
        num->DrawText(512, y + 25, VORN_ALIGN_CENTER, ClockText(shownTime).c_str());
      }
    }
  } else if (font4) {
    font4->SetColor(kWhite);
    font4->scale = 0.4f;
    font4->DrawText(512, y + 14, VORN_ALIGN_CENTER, FitText(font4, Text("ClickField"), kClickFieldWidth).c_str());
  }
  if (font4) {
    char key[32];
    // Level 3 looks up "LevelName_03".
    std::snprintf(key, sizeof key, "LevelName_%02d", levelNumber);
    font4->SetColor(kWhite);
    font4->scale = 0.6f;
    const std::string title = LevelTitle(Text("LevelName"), levelNumber, Text(key));
    font4->DrawText(147, y + 1, VORN_ALIGN_LEFT, FitText(font4, title, kLevelTitleWidth).c_str());
  }
  if (num) {
    char score[16];
    // The bounds keep the conversion to int defined and the text within nine characters, well
    // inside the buffer.
    std::snprintf(score, sizeof score, "%08i", static_cast<int>(std::clamp(shownScore, -9.9e7f, 9.9e8f)));
    num->SetColor(kWhite);
    num->scale = 0.6f;
    num->DrawText(730, y + 1, VORN_ALIGN_LEFT, score);
  }
}
