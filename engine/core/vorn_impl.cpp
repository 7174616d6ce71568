// VORN_Impl: the instance, its reference count and the settings.
#include "engine/core/vorn_impl.h"

#include <cstring>
#include <new>

#include "platform/platform.h"
#include "platform/gpu_device.h"
#include "platform/system.h"
#include "platform/window.h"

VORN_Impl* g_engineSingleton = nullptr;
uint32_t g_engineRefs = 0;

c_VORN* AcquireEngine(int version) {
  if (version != 1) return nullptr;
  if (!g_engineSingleton) {
    g_engineSingleton = VORN_Impl::Create();
    if (!g_engineSingleton) return nullptr;
  }
  ++g_engineRefs;
  return g_engineSingleton;
}

VORN_Impl* VORN_Impl::Create() { return new (std::nothrow) VORN_Impl(); }

namespace {

void DefaultSizeForDesktop(int desktopWidth, int* w, int* h) {
  if (desktopWidth < 640) {
    *w = 400, *h = 300;
  } else if (desktopWidth <= 800) {
    *w = 640, *h = 480;
  } else if (desktopWidth > 1024) {
    *w = 1024, *h = 768;
  } else {
    *w = 800, *h = 600;
  }
}

}  // namespace

VORN_Impl::VORN_Impl() : m_platform(&platform::Current()) {
  const int desktop = m_platform->windows ? m_platform->windows->DesktopWidth() : 0;
  DefaultSizeForDesktop(desktop, &m_width, &m_height);
  if (m_platform->system) {
    std::string folder = m_platform->system->ProgramFolder();
    if (folder.size() <= kMaxProgramFolder) m_programFolder = std::move(folder);
  }
}

VORN_Impl::~VORN_Impl() {
  if (m_windowSystemOpen) m_platform->windows->Close();
}

void VORN_Impl::Release() {
  if (g_engineRefs > 0) --g_engineRefs;
  if (g_engineRefs != 0) return;
  if (m_window) Shutdown();
  DropAllPacks();
  g_engineSingleton = nullptr;
  delete this;
}

void VORN_Impl::SetState(int key, intptr_t value) {
  const bool flag = value != 0;
  switch (key) {
    case VORN_FULLSCREEN: {
      if (InScene() || m_parentWindow) return;
      const bool windowed = !flag;
      if (!HasDevice()) {
        m_windowed = windowed;
      } else if (windowed != m_windowed) {
        SwitchFullscreen(windowed);
      }
      return;
    }
    case VORN_DEPTHBUFFER:
      if (!HasDevice()) m_depthBuffer = flag;
      return;
    case VORN_LINEARFILTER:
      m_linearFilter = flag;
      if (HasDevice()) ApplyFilter();
      return;
    case VORN_SOUND:
      if (flag == m_sound) return;
      m_sound = flag;
      if (m_window) {
        if (flag) {
          OpenSound();
        } else {
          CloseSound();
        }
      }
      return;
    case VORN_RUNINBACKGROUND: m_runInBackground = flag; return;
    case VORN_HIDECURSOR: m_hideCursor = flag; return;
    case VORN_ONFRAME: m_onFrame = reinterpret_cast<vornBoolCallback>(value); return;
    case VORN_ONRENDER: m_onRender = reinterpret_cast<vornBoolCallback>(value); return;
    case VORN_ONFOCUSLOST: m_onFocusLost = reinterpret_cast<vornBoolCallback>(value); return;
    case VORN_ONFOCUSGAINED: m_onFocusGained = reinterpret_cast<vornBoolCallback>(value); return;
    case VORN_ONDEVICERESET: m_onDeviceReset = reinterpret_cast<vornBoolCallback>(value); return;
    case VORN_ONCLOSE: m_onClose = reinterpret_cast<vornBoolCallback>(value); return;
    case VORN_WINDOWHANDLE: return;
    case VORN_PARENTWINDOW:
      if (!m_window) m_parentWindow = value;
      return;
    case VORN_WIDTH:
      if (!HasDevice()) m_width = static_cast<int>(value);
      return;
    case VORN_HEIGHT:
      if (!HasDevice()) m_height = static_cast<int>(value);
      return;
    case VORN_COLORDEPTH:
      if (!HasDevice()) m_colorDepth = static_cast<int>(value);
      return;
    case VORN_FRAMERATE: {
      if (InScene()) return;
      const int n = static_cast<int>(value);
      if (HasDevice() && ((m_frameRate < 0) != (n < 0))) ApplyFrameRateToDevice(m_frameRate, n);
      m_frameRate = n;
      m_frameStep = n > 0 ? static_cast<uint32_t>(1000 / n) : 0;
      return;
    }
    case VORN_BATTERY: return;
    case VORN_ICONID:
      m_iconId = static_cast<int>(value);
      if (m_window) m_window->SetIcon(m_iconId);
      return;
    case VORN_CAPTION: {
      const char* text = reinterpret_cast<const char*>(value);
      if (!text) text = "";
      std::strncpy(m_caption, text, sizeof m_caption - 1);
      m_caption[sizeof m_caption - 1] = '\0';
      if (m_window) m_window->SetTitle(m_caption);
      return;
    }
    default: return;
  }
}

intptr_t VORN_Impl::GetState(int key) {
  switch (key) {
    case VORN_FULLSCREEN: return !m_windowed;
    case VORN_DEPTHBUFFER: return m_depthBuffer;
    case VORN_LINEARFILTER: return m_linearFilter;
    case VORN_SOUND: return m_sound;
    case VORN_RUNINBACKGROUND: return m_runInBackground;
    case VORN_HIDECURSOR: return m_hideCursor;
    case VORN_ONFRAME: return reinterpret_cast<intptr_t>(m_onFrame);
    case VORN_ONRENDER: return reinterpret_cast<intptr_t>(m_onRender);
    case VORN_ONFOCUSLOST: return reinterpret_cast<intptr_t>(m_onFocusLost);
    case VORN_ONFOCUSGAINED: return reinterpret_cast<intptr_t>(m_onFocusGained);
    case VORN_ONDEVICERESET: return 0;
    case VORN_ONCLOSE: return reinterpret_cast<intptr_t>(m_onClose);
    case VORN_WINDOWHANDLE: return reinterpret_cast<intptr_t>(m_window.get());
    case VORN_PARENTWINDOW: return m_parentWindow;
    case VORN_WIDTH: return m_width;
    case VORN_HEIGHT: return m_height;
    case VORN_COLORDEPTH: return m_colorDepth;
    case VORN_FRAMERATE: return m_frameRate;
    case VORN_BATTERY: return m_battery;
    case VORN_ICONID: return m_iconId;
    case VORN_CAPTION: return reinterpret_cast<intptr_t>(m_caption);
    default: return 0;
  }
}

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
  if (m_engine) m_engine->Release();
}
