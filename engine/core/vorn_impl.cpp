// VORN_Impl: the instance, its reference count and the settings.
#include "engine/core/vorn_impl.h"

#include <new>
#include <string>

#include "engine/core/diag_log.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "platform/window.h"

// The one shared instance. Null means that the next AcquireEngine(1) builds a new one.
VORN_Impl* g_engineSingleton = nullptr;
// One for each successful AcquireEngine that has not been released yet.
uint32_t g_engineRefs = 0;

c_VORN* AcquireEngine(int version) {
  // Refused before the count is touched, so a caller that gets null must not call Release.
  if (version != 1) {
    vorn::DiagLog("engine: version %d asked; this engine is version 1", version);
    return nullptr;
  }
  if (!g_engineSingleton) {
    g_engineSingleton = VORN_Impl::Create();
    if (!g_engineSingleton) {
      vorn::DiagLog("engine: out of memory for the instance");
      return nullptr;
    }
  }
  // Counted only once an instance exists, so a failed allocation leaves the count as it was.
  ++g_engineRefs;
  return g_engineSingleton;
}

// Gives null when the memory for the object itself cannot be had; AcquireEngine turns that into a
// logged failure.
VORN_Impl* VORN_Impl::Create() { return new (std::nothrow) VORN_Impl(); }

VORN_Impl::VORN_Impl()
    : m_platform(&platform::Current()),
      m_system(m_platform),
      m_loop(m_platform),
      m_input(this),
      m_graphics(m_platform, &m_settings, this),
      m_sound(m_platform, this) {
  // Either service may be absent; the settings then start from a desktop width of 0 or an empty
  // program folder.
  const int desktop = m_platform->windows ? m_platform->windows->DesktopWidth() : 0;
  m_settings.Init(desktop, m_platform->system ? m_platform->system->ProgramFolder() : std::string());
}

VORN_Impl::~VORN_Impl() { m_loop.CloseWindowSystem(); }

// Drops one reference and tears the engine down with the last. With two vornBasic objects and one
// vornEvent alive, the third Release is the one that deletes.
void VORN_Impl::Release() {
  // The test keeps the unsigned count from wrapping round below zero.
  if (g_engineRefs > 0) --g_engineRefs;
  if (g_engineRefs != 0) return;
  if (Window()) Shutdown();
  DropAllPacks();
  // Cleared so that a later AcquireEngine does not hand out the deleted object. No member may be
  // touched after the delete.
  g_engineSingleton = nullptr;
  delete this;
}

// Stores a setting and, where the engine is already running, applies it. A setting that cannot
// change at the moment is dropped without a report, as is an unknown key, so a caller that needs
// to know must read it back with GetState.
void VORN_Impl::SetState(int key, intptr_t value) {
  const bool flag = value != 0;
  // A lambda, so that the cast to a function pointer happens only for the callback keys and not
  // for numbers or strings.
  const auto callback = [value] { return reinterpret_cast<vornBoolCallback>(value); };
  platform::Window* window = Window();
  switch (key) {
    case VORN_FULLSCREEN: {
      if (InScene() || m_settings.ParentWindow()) return;
      const bool windowed = !flag;
      // Before a device exists the wish is only stored; afterwards SwitchFullscreen is called, and
      // only for a real change.
      if (!HasDevice()) {
        m_settings.SetWindowed(windowed);
      } else if (windowed != m_settings.Windowed()) {
        SwitchFullscreen(windowed);
      }
      return;
    }
    case VORN_DEPTHBUFFER:
      if (!HasDevice()) m_settings.SetDepthBuffer(flag);
      return;
    case VORN_LINEARFILTER:
      m_settings.SetLinearFilter(flag);
      if (HasDevice()) ApplyFilter();
      return;
    case VORN_SOUND:
      // Leaves early so that a repeated value does not open or close the sound a second time.
      if (flag == m_settings.Sound()) return;
      m_settings.SetSound(flag);
      if (window) {
        if (flag) {
          OpenSound();
        } else {
          CloseSound();
        }
      }
      return;
    case VORN_RUNINBACKGROUND: m_settings.SetRunInBackground(flag); return;
    case VORN_HIDECURSOR: m_settings.SetHideCursor(flag); return;
    case VORN_ONFRAME: m_settings.SetOnFrame(callback()); return;
    case VORN_ONRENDER: m_settings.SetOnRender(callback()); return;
    case VORN_ONFOCUSLOST: m_settings.SetOnFocusLost(callback()); return;
    case VORN_ONFOCUSGAINED: m_settings.SetOnFocusGained(callback()); return;
    case VORN_ONDEVICERESET: m_settings.SetOnDeviceReset(callback()); return;
    case VORN_ONCLOSE: m_settings.SetOnClose(callback()); return;
    case VORN_WINDOWHANDLE: return;
    case VORN_PARENTWINDOW:
      if (!window) m_settings.SetParentWindow(value);
      return;
    case VORN_WIDTH:
      if (!HasDevice()) m_settings.SetWidth(static_cast<int>(value));
      return;
    case VORN_HEIGHT:
      if (!HasDevice()) m_settings.SetHeight(static_cast<int>(value));
      return;
    case VORN_COLORDEPTH:
      if (!HasDevice()) m_settings.SetColorDepth(static_cast<int>(value));
      return;
    case VORN_FRAMERATE: {
      if (InScene()) return;
      const int n = static_cast<int>(value);
      const int old = m_settings.FrameRate();
      // Goes before the new value is stored and passes both. From 60 to 0 nothing reaches the
      // device; from 60 to -1 it does.
      if (HasDevice() && ((old < 0) != (n < 0))) ApplyFrameRateToDevice(old, n);
      m_settings.SetFrameRate(n);
      return;
    }
    case VORN_BATTERY: return;
    case VORN_ICONID:
      m_settings.SetIconId(static_cast<int>(value));
      if (window) window->SetIcon(m_settings.IconId());
      return;
    case VORN_CAPTION:
      m_settings.SetCaption(reinterpret_cast<const char*>(value));
      // Uses the caption as the settings hold it, the same source OpenWindow takes the title from.
      if (window) window->SetTitle(m_settings.Caption());
      return;
    default: return;
  }
}

// Reads the stored setting, not what the device reports, except for the window handle and the
// battery. An unknown key gives 0, which cannot be told from a setting that is 0.
intptr_t VORN_Impl::GetState(int key) {
  const auto fn = [](vornBoolCallback f) { return reinterpret_cast<intptr_t>(f); };
  switch (key) {
    case VORN_FULLSCREEN: return !m_settings.Windowed();
    case VORN_DEPTHBUFFER: return m_settings.DepthBuffer();
    case VORN_LINEARFILTER: return m_settings.LinearFilter();
    case VORN_SOUND: return m_settings.Sound();
    case VORN_RUNINBACKGROUND: return m_settings.RunInBackground();
    case VORN_HIDECURSOR: return m_settings.HideCursor();
    case VORN_ONFRAME: return fn(m_settings.OnFrame());
    case VORN_ONRENDER: return fn(m_settings.OnRender());
    case VORN_ONFOCUSLOST: return fn(m_settings.OnFocusLost());
    case VORN_ONFOCUSGAINED: return fn(m_settings.OnFocusGained());
    case VORN_ONDEVICERESET: return 0;
    case VORN_ONCLOSE: return fn(m_settings.OnClose());
    case VORN_WINDOWHANDLE: return reinterpret_cast<intptr_t>(Window());
    case VORN_PARENTWINDOW: return m_settings.ParentWindow();
    case VORN_WIDTH: return m_settings.Width();
    case VORN_HEIGHT: return m_settings.Height();
    case VORN_COLORDEPTH: return m_settings.ColorDepth();
    case VORN_FRAMERATE: return m_settings.FrameRate();
    case VORN_BATTERY: return m_system.Battery();
    case VORN_ICONID: return m_settings.IconId();
    case VORN_CAPTION: return reinterpret_cast<intptr_t>(m_settings.Caption());
    default: return 0;
  }
}

// The reserved operations do nothing and return zero where a value is due. They keep slots 102 to
// 111 filled, so removing one would shift those after it.
void VORN_Impl::Reserved102() {}
void VORN_Impl::Reserved103(int) {}
float VORN_Impl::Reserved104() { return 0.0f; }
void VORN_Impl::Reserved105(int, int) {}
void VORN_Impl::Reserved106(int) {}
int VORN_Impl::Reserved107(int) { return 0; }
void VORN_Impl::Reserved108(int) {}
void VORN_Impl::Reserved109() {}
void VORN_Impl::Reserved110(int) {}
float VORN_Impl::Reserved111() { return 0.0f; }

vornBasic::vornBasic() : m_engine(AcquireEngine(1)) {}
vornBasic::vornBasic(const vornBasic&) : m_engine(AcquireEngine(1)) {}
vornBasic& vornBasic::operator=(const vornBasic&) { return *this; }
vornBasic::~vornBasic() {
  // The pointer is null if the acquire failed, and then there is no reference to give back. If
  // this was the last one, the engine is deleted during this call.
  if (m_engine) m_engine->Release();
}
