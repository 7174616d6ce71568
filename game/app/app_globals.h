// The shared instances of the run, made by the application at start-up and
// reached directly by the screens and the game code.
#pragma once

class vornResMgr;
class vornMusicMgr;
class vornGUIManager;
class cTransition;
class cAquarium;

// The resource manager of vornEngine::Run; freed with the application.
extern vornResMgr* g_resMgr;
// Lives until the process ends.
extern vornMusicMgr* g_musicMgr;
// Deleted first by the application's destructor.
extern cTransition* g_transition;
// Lives until the process ends.
extern cAquarium* g_aquarium;
// The GUI window set; built and freed by CApp::CreateGuiWindows and
// CApp::DeleteGuiWindows.
extern vornGUIManager* g_guiMgr;
// Whether the frame draws the mouse cursor; the logo screen clears it.
extern bool g_showCursor;
