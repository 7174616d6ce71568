/*
 * Hands the application's callbacks and settings to the engine, runs its main loop and passes each
 * frame on to the shown screens. Registered screens stay in one list that is searched by id, while
 * showing and hiding a screen changes the update order and the draw order together. Calls into
 * screens go through Guarded, so an exception from one does not unwind the engine's loop or skip
 * the rest of a frame.
 */
#include "engine/app/vorn_engine.h"

#include <cstdint>
#include <exception>

#include "engine/app/engine_thunks.h"
#include "engine/core/diag_log.h"
#include "engine/core/vorn_event.h"
#include "engine/res/res_mgr.h"

vornEngine* g_app = nullptr;

namespace {

// SetState takes plain integers; the engine casts the value back to the same function type before
// it stores it.
intptr_t AsSetting(bool (*callback)()) { return reinterpret_cast<intptr_t>(callback); }

// A screen's exception is logged and dropped: the call counts as having
// done nothing.
template <class F>
bool Guarded(const char* what, F&& call) {
  try {
    return call();
  } catch (const std::exception& e) {
    vorn::DiagLog("engine: screen %s threw: %s; ignored", what, e.what());
  } catch (...) {
    vorn::DiagLog("engine: screen %s threw something that is not a std::exception; ignored", what);
  }
  // For Update, false keeps the main loop running; for Render, it lets the newer screens draw.
  return false;
}

}  // namespace

vornEngine::vornEngine()
    : m_screens(new vornPtrList), m_updateOrder(new vornPtrList), m_drawOrder(new vornPtrList) {}

vornEngine::~vornEngine() {
  delete m_screens;
  delete m_updateOrder;
  delete m_drawOrder;
  delete m_event;
  m_event = nullptr;
  delete m_resMgr;
  m_resMgr = nullptr;
  // Still valid here, because the base destructor that releases m_engine runs after this body. The
  // event has already given back its own reference.
  if (m_engine) m_engine->Shutdown();
  g_app = nullptr;
}

bool vornEngine::Run(const char* /*path*/, const char* title) {
  if (!m_engine) return false;
  m_engine->SetState(VORN_ONFRAME, AsSetting(&EngineFrameThunk));
  m_engine->SetState(VORN_ONRENDER, AsSetting(&EngineRenderThunk));
  m_engine->SetState(VORN_ONCLOSE, AsSetting(&EngineCloseThunk));
  m_engine->SetState(VORN_ONFOCUSLOST, AsSetting(&EngineFocusLostThunk));
  m_engine->SetState(VORN_ONFOCUSGAINED, AsSetting(&EngineFocusGainedThunk));
  m_engine->SetState(VORN_ONDEVICERESET, AsSetting(&EngineDeviceResetThunk));
  m_engine->SetState(VORN_CAPTION, reinterpret_cast<intptr_t>(title));
  m_engine->SetState(VORN_FULLSCREEN, 1);
  m_engine->SetState(VORN_COLORDEPTH, 32);
  m_engine->SetState(VORN_HIDECURSOR, 1);
  m_engine->SetState(VORN_RUNINBACKGROUND, 0);
  m_engine->SetState(VORN_FRAMERATE, 0);
  m_engine->SetState(VORN_LINEARFILTER, 1);
  // Runs after the defaults above, so an override wins, and before Initialize, because settings
  // such as size and color depth are ignored once a device exists.
  if (!OnConfigure()) return false;
  if (!m_engine->Initialize()) return false;
  m_engine->SeedRandom(0);
  if (!m_event) m_event = new vornEvent;
  if (!m_resMgr) m_resMgr = new vornResMgr(nullptr);
  if (!OnStartup()) return false;
  m_engine->RunMainLoop();
  // The loop's own result is dropped; true tells only that every step before it succeeded.
  return true;
}

bool vornEngine::AddScreen(vornWidget* screen, int id) {
  if (!screen) return false;
  if (id >= 0) screen->m_id = id;
  screen->m_owner = this;
  // Id and owner are set first so that Load can use them. A screen whose Load throws is still
  // registered.
  Guarded("Load", [screen] {
    screen->Load();
    return true;
  });
  m_screens->PushBack(screen);
  return true;
}

vornWidget* vornEngine::FindScreen(int id) {
  m_screens->SeekHead();
  while (auto* screen = static_cast<vornWidget*>(m_screens->Next())) {
    if (screen->m_id == id) return screen;
  }
  return nullptr;
}

void vornEngine::ShowScreen(int id, bool modal) {
  vornWidget* screen = FindScreen(id);
  if (!screen) return;
  screen->m_modal = modal;
  // The screen joins the orders only after OnShow, so a screen that OnShow itself shows ends up
  // behind this one.
  Guarded("OnShow", [screen] {
    screen->OnShow();
    return true;
  });
  m_updateOrder->PushFront(screen);
  m_drawOrder->PushFront(screen);
}

void vornEngine::HideScreen(int id) {
  vornWidget* screen = FindScreen(id);
  if (!screen) return;
  Guarded("OnHide", [screen] {
    screen->OnHide();
    return true;
  });
  m_updateOrder->Remove(screen);
  m_drawOrder->Remove(screen);
}

bool vornEngine::OnFrame(float dt) {
  if (m_event) m_event->Poll();
  bool quit = false;
  m_updateOrder->SeekHead();
  while (auto* screen = static_cast<vornWidget*>(m_updateOrder->Next())) {
    // Once a screen asks to quit, the screens after it are walked but no longer updated.
    if (!quit && Guarded("Update", [screen, dt] { return screen->Update(dt); })) quit = true;
    // A modal screen keeps older screens from updating, but they are still drawn.
    if (screen->m_modal) break;
  }
  return quit;
}

bool vornEngine::OnRender() {
  m_engine->BeginScene(nullptr);
  const bool stopped = RenderScreens();
  m_engine->EndScene();
  return stopped;
}

bool vornEngine::RenderScreens() {
  // Screens shown as 1, 2, 3 stand in the list as 3, 2, 1, so walking from the tail draws 3 last
  // and on top.
  m_drawOrder->SeekTail();
  while (auto* screen = static_cast<vornWidget*>(m_drawOrder->Prev())) {
    if (Guarded("Render", [screen] { return screen->Render(); })) return true;
  }
  return false;
}
