// The window and the main loop's own state: whether the window is active or
// closed, the run time and the frame timing. The loop itself (RunMainLoop)
// is the instance's: it calls every subsystem in turn.
#pragma once

#include <cstdint>
#include <memory>

class vornSettings;

namespace platform {
struct Services;
class Window;
}  // namespace platform

class vornFrameLoop {
 public:
  explicit vornFrameLoop(platform::Services* services);
  ~vornFrameLoop();
  vornFrameLoop(const vornFrameLoop&) = delete;
  vornFrameLoop& operator=(const vornFrameLoop&) = delete;

  // The window system (opened once) and a window as the settings describe it.
  bool OpenWindow(const vornSettings& settings);
  platform::Window* Window() const { return m_window.get(); }
  // A window made elsewhere takes the place of the engine's own.
  void AdoptWindow(std::unique_ptr<platform::Window> window);
  void DestroyWindow();
  void CloseWindowSystem();

  bool Active() const { return m_active; }
  void SetActive(bool active) { m_active = active; }
  bool Quit() const { return m_quit; }  // the window closed: the loop ends
  void SetQuit(bool quit) { m_quit = quit; }

  // Run time and frame timing start at now (ms).
  void StartClock(uint32_t now);
  uint32_t LastFrameTime() const { return m_lastFrameTime; }
  uint32_t FpsWindowStart() const { return m_fpsWindowStart; }
  // A frame begins: elapsed ms since the last one, the fixed step (0: none)
  // and the time now. True when a counting window of over a second closed.
  bool BeginFrame(uint32_t elapsed, uint32_t frameStep, uint32_t now);
  float RunTime() const { return m_runTime; }
  float FrameDelta() const { return m_frameDelta; }
  int FramesPerSecond() const { return m_fps; }

 private:
  platform::Services* m_services;
  std::unique_ptr<platform::Window> m_window;
  bool m_windowSystemOpen = false;
  bool m_active = false;
  bool m_quit = false;
  float m_runTime = 0.0f;
  float m_frameDelta = 0.0f;
  int m_fps = 0;
  uint32_t m_lastFrameTime = 0;   // ms
  uint32_t m_fpsWindowStart = 0;  // ms
  int m_frameCounter = 0;
};
