// The real window and OpenGL device on virtual time, with input only from
// the test: what a recorded run of the whole application needs to come out
// the same on every run.
//
//   ReplayPlatform rp;                      // over platform::Real()
//   platform::Install(&rp.services);
//   ... rp.windows.Inject(message) ...      // reaches the engine at its next pump
//   platform::Install(nullptr);
//
// The clock is the headless virtual clock. The window system is the real
// one, but whatever the display sends (pointer, keys, focus, exposure, other
// programs' windows on the same display) is taken out of the queue and
// dropped; the engine sees only injected messages, and the pointer position
// and mouse focus the window reports are those of the injected moves. A
// request for full screen leaves the window at its client size, so the
// pictures do not depend on the size of the display. Nothing is started
// and no message box blocks; the power status is always "no battery".
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless_services.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "platform/window.h"

class ReplayWindowSystem final : public platform::WindowSystem {
 public:
  explicit ReplayWindowSystem(platform::WindowSystem& real) : m_real(real) {}

  int DesktopWidth() override { return m_real.DesktopWidth(); }
  bool Open() override { return m_real.Open(); }
  void Close() override { m_real.Close(); }
  std::unique_ptr<platform::Window> CreateWindow(const platform::WindowDesc& desc) override;
  void PumpMessages(const std::function<bool(const platform::Message&)>& handler) override;

  void Inject(const platform::Message& m) { queue.push_back(m); }

  std::deque<platform::Message> queue;
  int mouseX = 0, mouseY = 0;  // the last injected pointer position

 private:
  platform::WindowSystem& m_real;
};

class ReplaySystem final : public platform::System {
 public:
  explicit ReplaySystem(platform::System& real) : m_real(real) {}
  std::string ProgramFolder() override { return m_real.ProgramFolder(); }
  std::string UserDataFolder() override { return m_real.UserDataFolder(); }
  bool Spawn(const std::string& path, const std::vector<std::string>& args) override;
  bool OpenWithDesktop(const std::string& target) override;
  void ShowMessageBox(const std::string& title, const std::string& text) override;
  platform::PowerState GetPower(int* percent) override;

  std::vector<std::string> started;  // what the game asked to start or open

 private:
  platform::System& m_real;
};

struct ReplayPlatform {
  ReplayPlatform();
  ReplayPlatform(const ReplayPlatform&) = delete;
  ReplayPlatform& operator=(const ReplayPlatform&) = delete;

  platform::headless::VirtualClock clock;
  ReplayWindowSystem windows;
  ReplaySystem system;
  platform::Services services;  // points at the above and the real OpenGL device
};
