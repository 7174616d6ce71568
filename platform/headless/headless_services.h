// The headless platform: what every engine test runs on.
//
//   platform::headless::HeadlessServices hs;   // clock, windows, system
//   platform::Install(&hs.services);           // before the engine is built
//   ...
//   platform::Install(nullptr);
//
// Time is virtual: it moves only when the engine sleeps (Sleep1: +1 ms), when
// it reads the clock (readCostUs per read, so a spinning wait ends), or when
// the test calls Advance(). Messages are injected with Inject() or the helpers
// and handed out by the next pump; onPump runs at the start of every pump, so
// a test can script what happens on each pass of a loop. Windows record what
// the engine did to them; the system records spawns and message boxes and
// never starts anything or blocks. The graphics device comes from `devices`
// (null: none can be made); set it to a recording device factory.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "platform/window.h"

namespace platform::headless {

class HeadlessWindowSystem;

class VirtualClock final : public Clock {
 public:
  uint32_t Ticks() override;
  void Sleep1() override;

  void Advance(uint32_t ms) { m_us += uint64_t{ms} * 1000; }
  uint32_t Now() const { return static_cast<uint32_t>(m_us / 1000); }
  void Set(uint32_t ms) { m_us = uint64_t{ms} * 1000; }

  uint32_t readCostUs = 100;      // virtual time each Ticks() call takes
  std::vector<uint32_t> sleeps;   // the time (ms) at which each Sleep1 began

 private:
  uint64_t m_us = 0;
};

class HeadlessWindow final : public Window {
 public:
  explicit HeadlessWindow(const WindowDesc& desc);
  ~HeadlessWindow() override;

  void* NativeHandle() override { return nullptr; }
  void GetDrawableSize(int* width, int* height) override;
  void SetTitle(const char* title) override { this->title = title ? title : ""; }
  void SetIcon(int iconId) override { icon = iconId; }
  void SetFullscreen(bool fullscreen, int width, int height) override;
  void ShowCursor(bool show) override { cursorShown = show; }
  void WarpMouse(int x, int y) override;
  void CaptureMouse(bool capture) override { captured = capture; }
  bool HasMouseFocus() override { return mouseFocus; }
  void GetMousePosition(int* x, int* y) override;

  // What the engine made and did; the test may change any of it.
  WindowDesc desc;
  std::string title;
  int icon = 0;
  bool fullscreen = false;
  int drawableWidth = 0;   // from desc, or the desktop size in full screen
  int drawableHeight = 0;
  bool cursorShown = true;
  bool captured = false;
  bool mouseFocus = true;
  int mouseX = 0;          // the cursor in client pixels
  int mouseY = 0;
  struct Point { int x, y; };
  std::vector<Point> warps;
  HeadlessWindowSystem* owner = nullptr;
};

class HeadlessWindowSystem final : public WindowSystem {
 public:
  int DesktopWidth() override { return desktopWidth; }
  bool Open() override;
  void Close() override;
  std::unique_ptr<Window> CreateWindow(const WindowDesc& desc) override;
  void PumpMessages(const std::function<bool(const Message&)>& handler) override;

  void Inject(const Message& m) { queue.push_back(m); }
  void InjectKey(int vk, bool down, unsigned mods = 0, bool repeat = false);
  void InjectMouseMove(int x, int y, unsigned mods = 0);
  void InjectButton(int button, bool down, int x, int y, bool doubleClick = false, unsigned mods = 0);
  void InjectWheel(int steps, unsigned mods = 0);
  void InjectActivate(bool active);
  void InjectClose();

  int desktopWidth = 1280;
  int desktopHeight = 1024;
  bool failOpen = false;
  bool failCreate = false;
  int openCount = 0;             // Open() minus Close()
  int windowsCreated = 0;
  HeadlessWindow* window = nullptr;  // the live window, null once destroyed
  std::deque<Message> queue;
  int pumps = 0;
  std::function<void()> onPump;
};

class HeadlessSystem final : public System {
 public:
  std::string ProgramFolder() override { return programFolder; }
  std::string UserDataFolder() override { return userDataFolder; }
  bool Spawn(const std::string& path, const std::vector<std::string>& args) override;
  bool OpenWithDesktop(const std::string& target) override;
  void ShowMessageBox(const std::string& title, const std::string& text) override;
  PowerState GetPower(int* percent) override;

  std::string programFolder = "/opt/nereon/";
  std::string userDataFolder = "/tmp/nereon-headless-data";
  struct SpawnRecord {
    std::string path;
    std::vector<std::string> args;
  };
  std::vector<SpawnRecord> spawns;   // Spawn and OpenWithDesktop (path "xdg-open")
  bool spawnResult = true;
  struct Box {
    std::string title, text;
  };
  std::vector<Box> messageBoxes;
  PowerState power = PowerState::Unknown;
  int powerPercent = -1;
  int powerQueries = 0;
};

// The three headless services wired into one Services record.
struct HeadlessServices {
  HeadlessServices();
  HeadlessServices(const HeadlessServices&) = delete;
  HeadlessServices& operator=(const HeadlessServices&) = delete;

  VirtualClock clock;
  HeadlessWindowSystem windows;
  HeadlessSystem system;
  Services services;  // points at the above; services.devices starts null
};

}  // namespace platform::headless
