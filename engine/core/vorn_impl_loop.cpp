// VORN_Impl: window and main loop.
#include "engine/core/vorn_impl.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/window.h"

bool VORN_Impl::OpenWindow() {
  platform::WindowSystem* windows = m_platform->windows;
  if (!windows || !m_platform->clock) return false;
  if (!m_windowSystemOpen) {
    if (!windows->Open()) return false;
    m_windowSystemOpen = true;
  }
  platform::WindowDesc desc;
  desc.title = m_caption;
  desc.width = m_width;
  desc.height = m_height;
  desc.fullscreen = !m_windowed;
  // The back buffer is drawn in the window's own framebuffer: its depth
  // buffer is the device's 16-bit one; stencil is never used.
  desc.depthBits = m_depthBuffer ? 16 : 0;
  desc.stencilBits = 0;
  m_window = windows->CreateWindow(desc);
  if (!m_window) return false;
  if (m_iconId != 0) m_window->SetIcon(m_iconId);
  return true;
}

void VORN_Impl::StartFrameClock() {
  m_runTime = 0.0f;
  m_lastFrameTime = m_platform->clock->Ticks();
  m_fpsWindowStart = m_lastFrameTime;
  m_frameCounter = 0;
  m_fps = 0;
}

bool VORN_Impl::Initialize() {
  if (m_window) return false;  // one window per instance
  if (!OpenWindow()) return false;
  SeedRandom(0);
  InitPowerStatus();
  InitMouse();
  if (!CreateDevice()) {
    Shutdown();
    return false;
  }
  // A missing sound device ends the process inside; otherwise it opens.
  OpenSound();
  // The program's folder is the first pack, so the last one asked.
  if (!m_programFolder.empty()) AddPack(m_programFolder.c_str(), false);
  StartFrameClock();
  return true;
}

void VORN_Impl::Shutdown() {
  ClearFrameInput();
  CloseSound();
  ReleaseGraphics();
  // The window is destroyed here only, exactly once.
  if (m_window) {
    if (m_captured) m_window->CaptureMouse(false);
    m_captured = false;
    m_window.reset();
  }
  if (m_windowSystemOpen) {
    m_platform->windows->Close();
    m_windowSystemOpen = false;
  }
}

bool VORN_Impl::RunMainLoop() {
  if (!m_window || !m_onFrame) return false;
  m_active = true;
  m_quit = false;
  platform::Clock& clock = *m_platform->clock;
  const auto handle = [this](const platform::Message& msg) {
    EngineWindowProc(msg);
    return !m_quit;
  };
  for (;;) {
    m_platform->windows->PumpMessages(handle);
    if (m_quit) break;
    UpdateMouseOver();
    if (m_window) m_window->ShowCursor(!(m_active && m_hideCursor));
    UpdateSound(m_frameDelta);
    if (!m_active && !m_runInBackground) {
      clock.Sleep1();
      continue;
    }
    // At least 1 ms and the frame step since the last frame; the last 3 ms
    // of a step are waited out by spinning, the rest by sleeping.
    const uint32_t elapsed = clock.Ticks() - m_lastFrameTime;
    if (elapsed < 1) continue;
    if (m_frameStep != 0 && elapsed < m_frameStep) {
      if (elapsed + 3 < m_frameStep) clock.Sleep1();
      continue;
    }
    float dt = static_cast<float>(elapsed) / 1000.0f;
    if (dt > 0.2f) dt = m_frameStep != 0 ? static_cast<float>(m_frameStep) / 1000.0f : 0.01f;
    m_frameDelta = dt;
    m_runTime += dt;
    const uint32_t now = clock.Ticks();
    m_lastFrameTime = now;
    if (now - m_fpsWindowStart > 1000) {
      m_fps = m_frameCounter;
      m_frameCounter = 0;
      m_fpsWindowStart = now;
      RefreshBattery();
    } else {
      ++m_frameCounter;
    }
    if (m_onFrame()) break;
    if (m_onRender) m_onRender();
    ClearFrameInput();
  }
  ClearFrameInput();
  m_active = false;
  return true;
}

float VORN_Impl::GetRunTime() { return m_runTime; }
float VORN_Impl::GetFrameDelta() { return m_frameDelta; }
int VORN_Impl::GetFramesPerSecond() { return m_fps; }

void VORN_Impl::FocusChanged(bool active) {
  m_active = active;
  if (active) {
    if (m_onFocusGained) m_onFocusGained();
  } else {
    // Keys released while another window has the focus never reach us.
    m_keyHeld.fill(false);
    if (m_onFocusLost) m_onFocusLost();
  }
}

bool VORN_Impl::RequestClose() {
  if (m_onClose && !m_onClose()) return false;
  m_active = false;
  m_quit = true;
  return true;
}

void VORN_Impl::EngineWindowProc(const platform::Message& msg) {
  using platform::MessageKind;
  m_keyMods = msg.mods;
  const bool keyInRange = msg.key >= 0 && msg.key < 256;
  switch (msg.kind) {
    case MessageKind::SysKeyDown:
      if (keyInRange) m_keyHeld[msg.key] = true;
      if (msg.key == platform::VK_F4) {
        RequestClose();
        return;
      }
      if (msg.key == platform::VK_RETURN) return;  // Alt+Enter does nothing
      [[fallthrough]];
    case MessageKind::KeyDown:
      if (keyInRange) m_keyHeld[msg.key] = true;
      QueueEvent(VORN_EV_KEYDOWN, msg.key, msg.scanCode, msg.repeat ? VORN_MOD_REPEAT : 0, kNoPosition, kNoPosition);
      return;
    case MessageKind::KeyUp:
    case MessageKind::SysKeyUp:
      if (keyInRange) m_keyHeld[msg.key] = false;
      QueueEvent(VORN_EV_KEYUP, msg.key, msg.scanCode, 0, kNoPosition, kNoPosition);
      return;
    case MessageKind::MouseMove:
      QueueEvent(VORN_EV_MOUSEMOVE, 0, 0, 0, msg.x, msg.y);
      return;
    case MessageKind::ButtonDown:
    case MessageKind::ButtonDoubleClick:
      if (keyInRange) m_keyHeld[msg.key] = true;
      QueueEvent(VORN_EV_BUTTONDOWN, msg.key, 0, msg.kind == MessageKind::ButtonDoubleClick ? VORN_MOD_REPEAT : 0,
                 msg.x, msg.y);
      return;
    case MessageKind::ButtonUp:
      if (keyInRange) m_keyHeld[msg.key] = false;
      QueueEvent(VORN_EV_BUTTONUP, msg.key, 0, 0, msg.x, msg.y);
      return;
    case MessageKind::Wheel:
      QueueEvent(VORN_EV_WHEEL, msg.wheel, 0, 0, kNoPosition, kNoPosition);
      return;
    case MessageKind::Activate:
      if (m_window && msg.active != m_active) FocusChanged(msg.active);
      return;
    case MessageKind::Expose:
      if (HasDevice() && m_onRender && m_windowed) m_onRender();
      return;
    case MessageKind::Close:
      RequestClose();
      return;
  }
}
