/*
 * Opens the window from the settings and keeps the frame timing. OpenWindow needs both a window
 * system and a clock, and opens the system only once, so later windows reuse it. StartClock must
 * set the time base before the first BeginFrame, which then advances the run time and counts
 * frames.
 */
#include "engine/core/vorn_frame_loop.h"

#include <utility>

#include "engine/core/diag_log.h"
#include "engine/core/vorn_settings.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace {

// A longer frame (a pause, a debugger) counts as one ordinary step.
constexpr float kLongestFrame = 0.2f;
// In seconds; replaces an overlong frame when no fixed step is set.
constexpr float kStandInFrame = 0.01f;
constexpr uint32_t kFpsWindowMs = 1000;

}  // namespace

vornFrameLoop::vornFrameLoop(platform::Services* services) : m_services(services) {}
vornFrameLoop::~vornFrameLoop() = default;

bool vornFrameLoop::OpenWindow(const vornSettings& settings) {
  platform::WindowSystem* windows = m_services->windows;
  if (!windows || !m_services->clock) {
    vorn::DiagLog("window: this platform has no window system or clock");
    return false;
  }
  if (!m_windowSystemOpen) {
    if (!windows->Open()) {
      vorn::DiagLog("window: the window system would not open");
      return false;
    }
    m_windowSystemOpen = true;
  }
  platform::WindowDesc desc;
  desc.title = settings.Caption();
  desc.width = settings.Width();
  desc.height = settings.Height();
  desc.fullscreen = !settings.Windowed();
  // The back buffer is drawn in the window's own framebuffer: its depth
  // buffer is the device's 16-bit one; stencil is never used.
  desc.depthBits = settings.DepthBuffer() ? 16 : 0;
  desc.stencilBits = 0;
  m_window = windows->CreateWindow(desc);
  if (!m_window) {
    vorn::DiagLog("window: a %d x %d window could not be made", desc.width, desc.height);
    return false;
  }
  if (settings.IconId() != 0) m_window->SetIcon(settings.IconId());
  return true;
}

void vornFrameLoop::AdoptWindow(std::unique_ptr<platform::Window> window) { m_window = std::move(window); }

void vornFrameLoop::DestroyWindow() { m_window.reset(); }

void vornFrameLoop::CloseWindowSystem() {
  if (!m_windowSystemOpen) return;
  // The flag pairs this with a successful Open, so a repeated call does nothing.
  m_services->windows->Close();
  m_windowSystemOpen = false;
}

void vornFrameLoop::StartClock(uint32_t now) {
  m_runTime = 0.0f;
  m_lastFrameTime = now;
  m_fpsWindowStart = now;
  m_frameCounter = 0;
  m_fps = 0;
}

bool vornFrameLoop::BeginFrame(uint32_t elapsed, uint32_t frameStep, uint32_t now) {
  float dt = static_cast<float>(elapsed) / 1000.0f;
  // With elapsed = 500, a step of 20 gives 0.02 s and a step of 0 gives 0.01 s. Run time grows by
  // this corrected value, so it can fall behind the real clock.
  if (dt > kLongestFrame) dt = frameStep != 0 ? static_cast<float>(frameStep) / 1000.0f : kStandInFrame;
  m_frameDelta = dt;
  m_runTime += dt;
  m_lastFrameTime = now;
  // Unsigned subtraction survives the wrap of the tick count: from 4294967000 to 800 is 1096 ms.
  if (now - m_fpsWindowStart > kFpsWindowMs) {
    m_fps = m_frameCounter;
    m_frameCounter = 0;
    m_fpsWindowStart = now;
    return true;
  }
  ++m_frameCounter;
  return false;
}
