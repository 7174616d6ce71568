// The ids of the shared modal windows and their controls, built into
// g_guiMgr by CApp::CreateGuiWindows. Controls are known by number:
//   options 4103: 4104 sound slider, 4105 music slider, 4106 full-screen
//     toggle, 4107 OK;
//   exit 4108, skip 4109, new game 4110: 4112 yes, 4113 no (in each);
//   profiles 4114: 4116-4125 slot toggles, 4126-4135 slot names, 4136 create,
//     4137 delete, 4141 OK;
//   delete 4138: 4139 yes, 4140 no;
//   name 4142: 4143 text entry, 4144 OK;
//   bad name 4145: 4146 OK.
// 4111 and 4115 are not used.
#pragma once

#include <utility>
#include <vector>

enum GuiId : int {
  GUI_OPTIONS = 4103,
  GUI_EXIT = 4108,
  GUI_SKIPHOG = 4109,
  GUI_NEWGAME = 4110,
  GUI_PROFILES = 4114,
  GUI_DELETE = 4138,
  GUI_NAME = 4142,
  GUI_BADNAME = 4145,
};

// Where the screens open the windows: most at (512, 400), the profile and
// name windows at (517, 400).
constexpr float kGuiOpenX = 512.0f;
constexpr float kGuiOpenY = 400.0f;
constexpr float kGuiProfilesOpenX = 517.0f;

class vornGUIManager;

// Builds the eight windows with their controls into a new manager. Names the
// resource manager lacks are reported on standard error and drawn as nothing.
vornGUIManager* BuildGuiWindowSet();
// Frees what BuildGuiWindowSet kept besides the manager (the stand-in for
// missing pictures); the manager is deleted by its owner first.
void FreeGuiWindowSetExtras();

// True while the name window is up: its entry takes every typed key, so no
// key there counts as a command.
bool NameEntryOpen();

// Every resource name the window set looks up, with its kind (RES_KIND_*).
std::vector<std::pair<int, const char*>> GuiWindowSetNames();
