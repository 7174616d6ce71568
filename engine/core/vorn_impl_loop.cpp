// VORN_Impl: window and main loop. The loop calls each subsystem in turn;
// the window procedure hands each message to the input.
#include "engine/core/vorn_impl.h"
#include "engine/core/diag_log.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace {

// The last milliseconds of a fixed step are waited out by spinning.
constexpr uint32_t kSpinMs = 3;

}  // namespace

bool VORN_Impl::OpenWindow() { return m_loop.OpenWindow(m_settings); }

void VORN_Impl::StartFrameClock() { m_loop.StartClock(m_platform->clock->Ticks()); }

bool VORN_Impl::Initialize() {
  if (Window()) {  // one window per instance
    vorn::DiagLog("engine: Initialize again while its window is open");
    return false;
  }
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
  if (!m_settings.ProgramFolder().empty()) AddPack(m_settings.ProgramFolder().c_str(), false);
  StartFrameClock();
  return true;
}

void VORN_Impl::Shutdown() {
  ClearFrameInput();
  CloseSound();
  ReleaseGraphics();
  // The window is destroyed here only, exactly once.
  if (Window()) {
    m_input.ReleaseCapture();
    m_loop.DestroyWindow();
  }
  m_loop.CloseWindowSystem();
}

bool VORN_Impl::RunMainLoop() {
  if (!Window() || !m_settings.OnFrame()) {
    vorn::DiagLog("engine: the main loop needs a window and a frame callback");
    return false;
  }
  m_loop.SetActive(true);
  m_loop.SetQuit(false);
  platform::Clock& clock = *m_platform->clock;
  const auto handle = [this](const platform::Message& msg) {
    EngineWindowProc(msg);
    return !m_loop.Quit();
  };
  for (;;) {
    m_platform->windows->PumpMessages(handle);
    if (m_loop.Quit()) break;
    UpdateMouseOver();
    if (platform::Window* window = Window()) window->ShowCursor(!(m_loop.Active() && m_settings.HideCursor()));
    UpdateSound(m_loop.FrameDelta());
    if (!m_loop.Active() && !m_settings.RunInBackground()) {
      clock.Sleep1();
      continue;
    }
    // At least 1 ms and the frame step since the last frame; the last 3 ms
    // of a step are waited out by spinning, the rest by sleeping.
    const uint32_t step = m_settings.FrameStep();
    const uint32_t elapsed = clock.Ticks() - m_loop.LastFrameTime();
    if (elapsed < 1) continue;
    if (step != 0 && elapsed < step) {
      if (elapsed + kSpinMs < step) clock.Sleep1();
      continue;
    }
    if (m_loop.BeginFrame(elapsed, step, clock.Ticks())) RefreshBattery();
    if (m_settings.OnFrame()()) break;
    if (vornBoolCallback render = m_settings.OnRender()) render();
    ClearFrameInput();
  }
  ClearFrameInput();
  m_loop.SetActive(false);
  return true;
}

float VORN_Impl::GetRunTime() { return m_loop.RunTime(); }
float VORN_Impl::GetFrameDelta() { return m_loop.FrameDelta(); }
int VORN_Impl::GetFramesPerSecond() { return m_loop.FramesPerSecond(); }

void VORN_Impl::FocusChanged(bool active) {
  m_loop.SetActive(active);
  if (active) {
    if (vornBoolCallback gained = m_settings.OnFocusGained()) gained();
  } else {
    // Keys released while another window has the focus never reach us.
    m_input.ForgetHeld();
    if (vornBoolCallback lost = m_settings.OnFocusLost()) lost();
  }
}

bool VORN_Impl::RequestClose() {
  vornBoolCallback onClose = m_settings.OnClose();
  if (onClose && !onClose()) return false;
  m_loop.SetActive(false);
  m_loop.SetQuit(true);
  return true;
}

void VORN_Impl::EngineWindowProc(const platform::Message& msg) {
  using platform::MessageKind;
  m_input.SetModifiers(msg.mods);
  switch (msg.kind) {
    case MessageKind::SysKeyDown:
      m_input.SetHeld(msg.key, true);
      if (msg.key == platform::VK_F4) {
        RequestClose();
        return;
      }
      if (msg.key == platform::VK_RETURN) return;  // Alt+Enter does nothing
      [[fallthrough]];
    case MessageKind::KeyDown:
      m_input.SetHeld(msg.key, true);
      QueueEvent(VORN_EV_KEYDOWN, msg.key, msg.scanCode, msg.repeat ? VORN_MOD_REPEAT : 0, kNoPosition, kNoPosition);
      return;
    case MessageKind::KeyUp:
    case MessageKind::SysKeyUp:
      m_input.SetHeld(msg.key, false);
      QueueEvent(VORN_EV_KEYUP, msg.key, msg.scanCode, 0, kNoPosition, kNoPosition);
      return;
    case MessageKind::MouseMove: QueueEvent(VORN_EV_MOUSEMOVE, 0, 0, 0, msg.x, msg.y); return;
    case MessageKind::ButtonDown:
    case MessageKind::ButtonDoubleClick:
      m_input.SetHeld(msg.key, true);
      QueueEvent(VORN_EV_BUTTONDOWN, msg.key, 0, msg.kind == MessageKind::ButtonDoubleClick ? VORN_MOD_REPEAT : 0,
                 msg.x, msg.y);
      return;
    case MessageKind::ButtonUp:
      m_input.SetHeld(msg.key, false);
      QueueEvent(VORN_EV_BUTTONUP, msg.key, 0, 0, msg.x, msg.y);
      return;
    case MessageKind::Wheel: QueueEvent(VORN_EV_WHEEL, msg.wheel, 0, 0, kNoPosition, kNoPosition); return;
    case MessageKind::Activate:
      if (Window() && msg.active != m_loop.Active()) FocusChanged(msg.active);
      return;
    case MessageKind::Expose:
      if (HasDevice() && m_settings.OnRender() && m_settings.Windowed()) m_settings.OnRender()();
      return;
    case MessageKind::Close: RequestClose(); return;
  }
}
