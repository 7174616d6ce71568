#include "game/app/c_app.h"

#include "engine/core/vorn_event.h"
#include "engine/draw/animation.h"
#include "engine/draw/sprite.h"
#include "engine/res/res_mgr.h"
#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/screen_id.h"
#include "game/app/shared_layers.h"
#include "game/profile/profile_files.h"
#include "game/screens/about_help.h"
#include "game/screens/c_exit.h"
#include "game/screens/comic_screens.h"
#include "game/screens/game_screen.h"
#include "game/screens/load_screen.h"
#include "game/screens/logo_screen.h"
#include "game/screens/main_menu.h"
#include "game/screens/map_links.h"
#include "game/screens/map_screen.h"
#include "game/screens/options_screen.h"
#include "game/screens/profiles_screen.h"

namespace {

constexpr int kIconId = 1000;
constexpr int kEscape = 27;

const char* ProfileText(const char* key) { return g_resMgr ? g_resMgr->GetText(key) : ""; }

// The engine of the running application, for a refused profile file: the
// program ends there, and the sound device must be closed first (OpenAL
// complains at exit about a device left open).
c_VORN* s_engine = nullptr;
void ShutDownBeforeRefusal() {
  if (s_engine) s_engine->Shutdown();
}

}  // namespace

CApp::CApp() {
  g_app = this;
  g_transition = nullptr;
}

CApp::~CApp() {
  DeleteTransitionLayer();
  g_transition = nullptr;
  // Deleted without OnHide. The game screen's destructor puts a running
  // level into the profile, which is saved below.
  for (vornWidget** field : {&m_logo, &m_loading, &m_mainMenu, &m_exit, &m_options, &m_game, &m_map, &m_about,
                             &m_help, &m_profiles, &m_profiles2, &m_intro, &m_hogIntro, &m_briefing1, &m_briefing2,
                             &m_final1, &m_final2}) {
    delete *field;
    *field = nullptr;
  }
  // A map made later must not hand levels to the deleted game screen.
  LinkMapScreen(nullptr);
  DeleteGuiWindows();
  // Writes nothing unless the records were loaded in this run.
  SaveUserData();
  SetProfileTextSource(nullptr);
  SetProfileRefusalHandler(nullptr);
  s_engine = nullptr;
  // The base class frees the resource manager next.
  g_resMgr = nullptr;
}

bool CApp::OnConfigure() {
  // Run's own defaults are set by now; these two take their place.
  m_engine->SetState(VORN_DEPTHBUFFER, 1);
  m_engine->SetState(VORN_FRAMERATE, 60);
  return true;
}

void CApp::Register(vornWidget*& field, vornWidget* screen, int id) {
  field = screen;
  AddScreen(screen, id);
}

bool CApp::OnStartup() {
  m_engine->SetState(VORN_ICONID, kIconId);

  // Later packs are asked first.
  m_resMgr->AttachFolder(nullptr);
  for (const char* folder : {"data", "sound", "script", "levels", "image", "lang", "font"})
    m_resMgr->AttachFolder(folder);
  m_resMgr->LoadScript("lorvane.vrc");
  g_resMgr = m_resMgr;
  SetProfileTextSource(&ProfileText);
  s_engine = m_engine;
  SetProfileRefusalHandler(&ShutDownBeforeRefusal);

  LoadUserData();
  m_engine->SetState(VORN_FULLSCREEN, g_profile.fullscreen);

  g_musicMgr = new vornMusicMgr(m_resMgr);
  CreateTransitionLayer();
  CreateAquarium();

  m_cursor = m_resMgr->GetAnimation("mainCursor");
  if (m_cursor) m_cursor->Play();

  Register(m_logo, new cLogo, SCREEN_LOGO);
  Register(m_loading, new cLoadScreen, SCREEN_LOADING);
  Register(m_mainMenu, new cMainMenu, SCREEN_MAINMENU);
  Register(m_exit, new cExit, SCREEN_EXIT);
  Register(m_options, new cjOptions, SCREEN_OPTIONS);
  Register(m_game, new cjGame, SCREEN_GAME);
  LinkMapScreen(m_game);
  Register(m_map, new cMap, SCREEN_MAP);
  Register(m_about, new cAbout("about"), SCREEN_ABOUT);
  Register(m_help, new cMMHelp, SCREEN_MMHELP);
  Register(m_profiles, new cjProfiles, SCREEN_PROFILES);
  Register(m_profiles2, new cjProfiles2, SCREEN_PROFILES2);
  Register(m_intro, new cIntro, SCREEN_INTRO);
  Register(m_hogIntro, new cHogIntro, SCREEN_HOGINTRO);
  Register(m_briefing1, new cBriefing1, SCREEN_BRIEFING1);
  Register(m_briefing2, new cBriefing2, SCREEN_BRIEFING2);
  Register(m_final1, new cFinal1, SCREEN_FINAL1);
  Register(m_final2, new cFinal2, SCREEN_FINAL2);

  CreateGuiWindows();

  m_leftEar = m_resMgr->GetSprite("guiLeftEar");
  m_rightEar = m_resMgr->GetSprite("guiRightEar");

  ShowScreen(SCREEN_LOGO, false);

  m_engine->SetStreamMasterVolume(g_profile.musicVolume);
  m_engine->SetSampleMasterVolume(g_profile.soundVolume);
  return true;
}

bool CApp::OnFrame(float dt) {
  // There is no per-frame heap check here: the sanitizer builds watch the heap.
  const bool quit = vornEngine::OnFrame(dt);
  UpdateTransitionLayer(dt);
  if (m_cursor) m_cursor->Update(dt);
  if (m_engine->WasKeyPressed(kEscape) && GameScreenPlaying(m_game)) ConfirmGameExit(m_game);
  return quit;
}

bool CApp::OnRender() {
  m_engine->BeginScene(nullptr);
  m_engine->ClearBuffers(0, true, true, false);
  RenderScreens();
  RenderTransitionLayer();
  // The cursor stays where the frame's input event left it.
  if (g_showCursor && m_cursor && m_event) m_cursor->Draw(m_event->x, m_event->y);
  if (m_leftEar) m_leftEar->Draw(0.0f, 0.0f);
  if (m_rightEar) m_rightEar->Draw(1024.0f, 0.0f);
  m_engine->EndScene();
  return false;
}

void CApp::CaptureScreen() {
  if (!BeginTransitionCapture()) return;
  RenderScreens();
  EndTransitionCapture();
}

// CreateGuiWindows and DeleteGuiWindows are with the window set, in
// gui_windows.cpp.
