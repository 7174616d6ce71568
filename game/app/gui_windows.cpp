/*
 * Builds the GUI windows from two tables, one of windows and one of controls. BuildGuiWindowSet
 * looks up font, caret and sprites through g_resMgr, then adds each window, its picture and its
 * matching controls to a new manager, which CApp keeps in g_guiMgr. g_resMgr has to be set
 * beforehand, or every picture becomes the shared placeholder. GuiWindowSetNames walks the same
 * tables without a resource manager, so its list follows what the builder asks for.
 */
#include "game/app/gui_windows.h"

#include <cstdio>
#include <string_view>

#include "engine/core/diag_log.h"
#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_edit.h"
#include "engine/gui/gui_image.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_text2.h"
#include "engine/gui/gui_window.h"
#include "engine/res/res_items.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"

namespace {

constexpr char kFont[] = "sevilla_decor";
constexpr char kEditCursor[] = "guiEdCursor";

// Each window with its background picture, centred in it.
struct WindowSpec {
  int id;
  float centreX, centreY, width, height;
  const char* picture;
  float pictureX, pictureY;
};
// The picture position is half the window size, rounded down: 345 by 209 gives 172, 104. The
// negative centres put each window wholly above y = 0; GUI_OPTIONS, 390 high around -624, spans
// -819 to -429.
constexpr WindowSpec kWindows[] = {
    {GUI_OPTIONS, 512, -624, 441, 390, "guiOptions", 220, 195},
    {GUI_EXIT, 512, -574, 345, 209, "guiExit", 172, 104},
    {GUI_SKIPHOG, 512, -574, 345, 209, "guiSkipHOG", 172, 104},
    {GUI_NEWGAME, 512, -574, 345, 209, "guiNewGame", 172, 104},
    {GUI_PROFILES, 512, -674, 500, 380, "guiUsers", 250, 190},
    {GUI_DELETE, 512, -574, 345, 209, "guiDelete", 172, 104},
    {GUI_NAME, 512, -650, 341, 199, "guiEdit", 170, 99},
    {GUI_BADNAME, 512, -574, 345, 209, "guiBadName", 172, 104},
};

// The controls after each window's picture, in the order they are added
// (later ones are drawn over and hit before earlier ones).
enum class Kind { Push, Toggle, Slider, Label, Edit };
struct ControlSpec {
  int window;
  Kind kind;
  int id;
  float x, y;
  const char* normal;   // push: normal; toggle: normal; slider: knob
  const char* second;   // push: hover; toggle: pressed
  // An Edit row uses this field differently: its 230 is handed to GUIEdit right after x and y.
  float value;          // slider: initial value
};
constexpr char kOk1[] = "guiButtonOk1", kOk2[] = "guiButtonOk2";
constexpr char kYes1[] = "guiButtonYes1", kYes2[] = "guiButtonYes2";
constexpr char kNo1[] = "guiButtonNo1", kNo2[] = "guiButtonNo2";
constexpr char kSlotOff[] = "guiNoSelect", kSlotOn[] = "guiSelect";
constexpr float kSlotColumnX[2] = {125, 362};
constexpr float kSlotRowY[5] = {64, 111, 158, 205, 252};
constexpr float kLabelAbove = 21;
constexpr float kSliderWidth = 260, kSliderHeight = 43;

std::vector<ControlSpec> Controls() {
  std::vector<ControlSpec> c = {
      {GUI_OPTIONS, Kind::Toggle, 4106, 220, 275, "guiCheck1", "guiCheck2", 0},
      {GUI_OPTIONS, Kind::Slider, 4104, 220, 90, "guiSliderRed", nullptr, 0.8f},
      {GUI_OPTIONS, Kind::Slider, 4105, 220, 180, "guiSliderBlue", nullptr, 0.7f},
      {GUI_OPTIONS, Kind::Push, 4107, 220, 345, kOk1, kOk2, 0},
  };
  // These three windows share ids 4112 and 4113, so the id alone does not tell which window a
  // button belongs to.
  for (int w : {GUI_EXIT, GUI_SKIPHOG, GUI_NEWGAME}) {
    c.push_back({w, Kind::Push, 4112, 122, 164, kYes1, kYes2, 0});
    c.push_back({w, Kind::Push, 4113, 217, 164, kNo1, kNo2, 0});
  }
  // Slots fill the left column first: s = 7 gives column 1, row 2, so id 4123 at 362, 158, with
  // its label 4133 at y 137. Toggles take ids 4116 to 4125 and labels 4126 to 4135, so an eleventh
  // slot would collide with the first label and index past kSlotColumnX.
  for (int s = 0; s < 10; ++s)
    c.push_back({GUI_PROFILES, Kind::Toggle, 4116 + s, kSlotColumnX[s / 5], kSlotRowY[s % 5], kSlotOff, kSlotOn, 0});
  c.push_back({GUI_PROFILES, Kind::Push, 4136, 205, 300, "guiButtonCreate1", "guiButtonCreate2", 0});
  c.push_back({GUI_PROFILES, Kind::Push, 4137, 295, 300, "guiButtonDelete1", "guiButtonDelete2", 0});
  c.push_back({GUI_PROFILES, Kind::Push, 4141, 250, 340, kOk1, kOk2, 0});
  for (int s = 0; s < 10; ++s)
    c.push_back({GUI_PROFILES, Kind::Label, 4126 + s, kSlotColumnX[s / 5], kSlotRowY[s % 5] - kLabelAbove, nullptr,
                 nullptr, 0});
  c.push_back({GUI_DELETE, Kind::Push, 4139, 122, 164, kYes1, kYes2, 0});
  c.push_back({GUI_DELETE, Kind::Push, 4140, 217, 164, kNo1, kNo2, 0});
  // Placed by the top-left of its text area. The entry comes before its OK
  // button: the later control takes a click where both lie, and the entry's
  // box, as tall as the font's lines, can reach down over the button.
  c.push_back({GUI_NAME, Kind::Edit, 4143, 50, 69, nullptr, nullptr, 230});
  c.push_back({GUI_NAME, Kind::Push, 4144, 165, 149, kOk1, kOk2, 0});
  c.push_back({GUI_BADNAME, Kind::Push, 4146, 172, 164, kOk1, kOk2, 0});
  return c;
}

// Stands in for a picture the data lacks: nothing is drawn, nothing crashes.
vornSprite* g_missingPicture = nullptr;

// A null name gives null without a log line. A missing manager or sprite is logged at each request
// and answered with one placeholder, made on first need and owned here, not by the resource
// manager.
vornSprite* Picture(vornResMgr* res, const char* name) {
  if (!name) return nullptr;
  vornSprite* s = res ? res->GetSprite(name) : nullptr;
  if (s) return s;
  vorn::DiagLog("gui windows: sprite \"%s\" is not declared; it is drawn as nothing", name);
  if (!g_missingPicture) g_missingPicture = new vornSprite(static_cast<vornTexture*>(nullptr), 0, 0, 0, 0);
  return g_missingPicture;
}

}  // namespace

// The caller owns the returned manager. A missing font or caret is only logged, and the widgets
// are then built with a null pointer in its place.
vornGUIManager* BuildGuiWindowSet() {
  vornResMgr* res = g_resMgr;
  vornBitmapFont* font = res ? res->GetFont(kFont) : nullptr;
  if (!font) vorn::DiagLog("gui windows: font \"%s\" is not declared; the labels stay empty", kFont);
  const vornAnimation* caret = res ? res->GetAnimation(kEditCursor) : nullptr;
  if (!caret) vorn::DiagLog("gui windows: animation \"%s\" is not declared", kEditCursor);

  auto* manager = new vornGUIManager;
  const std::vector<ControlSpec> controls = Controls();
  // The window comes first because its picture and controls take it as their parent, and the
  // picture precedes the controls so that they are drawn over it.
  for (const WindowSpec& w : kWindows) {
    auto* window = new GUIWindow(w.id, w.centreX, w.centreY, w.width, w.height);
    manager->AddWidget(window);
    manager->AddWidget(new GUIImage(0, window, w.pictureX, w.pictureY, Picture(res, w.picture), 1.0f));
    for (const ControlSpec& c : controls) {
      // Rows keep their table order within a window. A row whose window id is not in kWindows is
      // never built.
      if (c.window != w.id) continue;
      vornGUIObject* widget = nullptr;
      switch (c.kind) {
        case Kind::Push:
          // The pressed picture is the hover one, one pixel lower.
          widget = new GUIButton(c.id, window, c.x, c.y, Picture(res, c.normal), Picture(res, c.second), nullptr, 0,
                                 0, false, -1);
          break;
        case Kind::Toggle:
          widget = new GUIButton(c.id, window, c.x, c.y, Picture(res, c.normal), nullptr, Picture(res, c.second), 0,
                                 0, true, 0);
          break;
        case Kind::Slider:
          widget = new GUISlider(c.id, window, c.x, c.y, kSliderWidth, kSliderHeight, Picture(res, c.normal), 0.0f,
                                 1.0f, c.value);
          break;
        case Kind::Label:
          widget = new GUIText2(c.id, font, window, c.x, c.y, 0.85f, 0.5f, "", 2, true);
          break;
        case Kind::Edit:
          widget = new GUIEdit(c.id, c.x, c.y, c.value, font, window, caret, "", 0.85f);
          break;
      }
      // Each Kind has a case above; a new one without a case would reach this call with a null
      // widget.
      manager->AddWidget(widget);
    }
  }
  return manager;
}

// Call this only after the manager is deleted, since its widgets may still hold the placeholder.
// Clearing the pointer lets a later Picture call make a new one.
void FreeGuiWindowSetExtras() {
  delete g_missingPicture;
  g_missingPicture = nullptr;
}

// The returned pointers refer to string literals and constant arrays, so they stay valid after the
// temporary control table is gone.
std::vector<std::pair<int, const char*>> GuiWindowSetNames() {
  std::vector<std::pair<int, const char*>> names;
  auto add = [&](int kind, const char* name) {
    // Names are compared by text, not by address, and only within one kind. The return leaves just
    // the lambda, so guiButtonOk1, used in four windows, is listed once.
    for (const auto& [k, n] : names)
      if (k == kind && std::string_view(n) == name) return;
    names.push_back({kind, name});
  };
  for (const WindowSpec& w : kWindows) add(RES_KIND_SPRITE, w.picture);
  for (const ControlSpec& c : Controls()) {
    if (c.normal) add(RES_KIND_SPRITE, c.normal);
    if (c.second) add(RES_KIND_SPRITE, c.second);
  }
  // The font and the caret are in neither table, so they are added by hand.
  add(RES_KIND_FONT, kFont);
  add(RES_KIND_ANIMATION, kEditCursor);
  return names;
}

void CApp::CreateGuiWindows() {
  // Any earlier set is replaced; on the first call the pointer is null and the delete does
  // nothing. The placeholder, if made, is kept for the new set.
  delete g_guiMgr;
  g_guiMgr = BuildGuiWindowSet();
}

void CApp::DeleteGuiWindows() {
  delete g_guiMgr;
  // With the pointer cleared, NameEntryOpen answers false and a second call here is harmless.
  g_guiMgr = nullptr;
  FreeGuiWindowSetExtras();
}

bool NameEntryOpen() {
  // A set that is not built, or a window that is not found, counts as closed.
  vornGUIObject* w = g_guiMgr ? g_guiMgr->FindWidget(GUI_NAME) : nullptr;
  return w && w->visible;
}
