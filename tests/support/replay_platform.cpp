/*
 * Puts a filter between the engine and the real window system. ReplayWindowSystem hands out
 * windows that forward most calls to a real one but report the pointer kept in mouseX and mouseY.
 * PumpMessages updates those two fields as it delivers injected messages, and WarpMouse writes
 * them too, so messages and polled positions agree. ReplayPlatform ties these parts to the virtual
 * clock and the real devices in one Services table.
 */
#include "support/replay_platform.h"

#include <cstdio>

namespace {

// The real window, reporting the injected pointer instead of the display's.
class ReplayWindow final : public platform::Window {
 public:
  ReplayWindow(std::unique_ptr<platform::Window> real, ReplayWindowSystem& owner, int w, int h)
      : m_real(std::move(real)), m_owner(owner), m_width(w), m_height(h) {}

  void* NativeHandle() override { return m_real->NativeHandle(); }
  void GetDrawableSize(int* width, int* height) override { m_real->GetDrawableSize(width, height); }
  void SetTitle(const char* title) override { m_real->SetTitle(title); }
  void SetIcon(int iconId) override { m_real->SetIcon(iconId); }
  // A zero or negative size keeps the last one: after creation at 1024 x 768, (true, 0, 0) reaches
  // the real window as (false, 1024, 768).
  void SetFullscreen(bool, int width, int height) override {
    if (width > 0 && height > 0) {
      m_width = width;
      m_height = height;
    }
    m_real->SetFullscreen(false, m_width, m_height);
  }
  void ShowCursor(bool show) override { m_real->ShowCursor(show); }
  void WarpMouse(int x, int y) override {
    m_owner.mouseX = x;
    m_owner.mouseY = y;
  }
  void CaptureMouse(bool) override {}
  bool HasMouseFocus() override { return true; }
  void GetMousePosition(int* x, int* y) override {
    *x = m_owner.mouseX;
    *y = m_owner.mouseY;
  }

 private:
  std::unique_ptr<platform::Window> m_real;
  // A plain reference, so the window system has to outlive the windows it made.
  ReplayWindowSystem& m_owner;
  int m_width, m_height;
};

}  // namespace

std::unique_ptr<platform::Window> ReplayWindowSystem::CreateWindow(const platform::WindowDesc& desc) {
  platform::WindowDesc windowed = desc;
  windowed.fullscreen = false;
  auto real = m_real.CreateWindow(windowed);
  if (!real) return nullptr;
  return std::make_unique<ReplayWindow>(std::move(real), *this, desc.width, desc.height);
}

void ReplayWindowSystem::PumpMessages(const std::function<bool(const platform::Message&)>& handler) {
  // The display's own messages are drained and dropped.
  m_real.PumpMessages([](const platform::Message&) { return true; });
  while (!queue.empty()) {
    // The message is copied and removed before the handler runs. A handler may therefore inject
    // more, which this same loop delivers, and a false result leaves the rest queued for the next
    // pump.
    const platform::Message m = queue.front();
    queue.pop_front();
    // A negative coordinate leaves the stored pointer alone. The position is set before the
    // handler is called, so a handler that polls the window reads the place of the message in
    // hand.
    if (m.x >= 0 && m.y >= 0 &&
        (m.kind == platform::MessageKind::MouseMove || m.kind == platform::MessageKind::ButtonDown ||
         m.kind == platform::MessageKind::ButtonUp || m.kind == platform::MessageKind::ButtonDoubleClick)) {
      mouseX = m.x;
      mouseY = m.y;
    }
    if (!handler(m)) break;
  }
}

bool ReplaySystem::Spawn(const std::string& path, const std::vector<std::string>&) {
  started.push_back(path);
  return false;
}

bool ReplaySystem::OpenWithDesktop(const std::string& target) {
  started.push_back(target);
  return false;
}

void ReplaySystem::ShowMessageBox(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "message box during a replay: %s: %s\n", title.c_str(), text.c_str());
}

platform::PowerState ReplaySystem::GetPower(int* percent) {
  if (percent) *percent = -1;
  return platform::PowerState::NoBattery;
}

ReplayPlatform::ReplayPlatform()
    : windows(*platform::Real().windows), system(*platform::Real().system) {
  services.clock = &clock;
  services.windows = &windows;
  services.system = &system;
  services.devices = platform::Real().devices;
}
