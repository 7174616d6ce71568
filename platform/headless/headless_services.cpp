/*
 * Carries out the headless services in memory. Injected messages gather in one queue, and
 * PumpMessages passes them to its handler in order. A window and its window system point at each
 * other: CreateWindow sets both links and the window's destructor clears the system's, so the
 * system must outlive the window. Failure flags are tested before any count or pointer changes, so
 * a refused Open or CreateWindow leaves no trace.
 */
#include "platform/headless/headless_services.h"

namespace platform::headless {

// The cost is added after the time is taken. From 0 at 100 us a read, the first ten reads return 0
// and the eleventh returns 1.
uint32_t VirtualClock::Ticks() {
  const uint32_t now = Now();
  m_us += readCostUs;
  return now;
}

void VirtualClock::Sleep1() {
  sleeps.push_back(Now());
  m_us += 1000;
}

HeadlessWindow::HeadlessWindow(const WindowDesc& d)
    : desc(d), title(d.title), fullscreen(d.fullscreen), drawableWidth(d.width), drawableHeight(d.height) {}

HeadlessWindow::~HeadlessWindow() {
  // A newer window may have taken the slot; only the window still registered there may empty it.
  if (owner && owner->window == this) owner->window = nullptr;
}

void HeadlessWindow::GetDrawableSize(int* width, int* height) {
  if (width) *width = drawableWidth;
  if (height) *height = drawableHeight;
}

void HeadlessWindow::SetFullscreen(bool on, int width, int height) {
  fullscreen = on;
  // Leaving full screen takes the size passed in. Entering ignores it, and a window without an
  // owner keeps its old size.
  if (!on) {
    drawableWidth = width;
    drawableHeight = height;
  } else if (owner) {
    // Desktop full screen: the window takes the desktop's size.
    drawableWidth = owner->desktopWidth;
    drawableHeight = owner->desktopHeight;
  }
}

void HeadlessWindow::WarpMouse(int x, int y) {
  warps.push_back({x, y});
  mouseX = x;
  mouseY = y;
}

void HeadlessWindow::GetMousePosition(int* x, int* y) {
  if (x) *x = mouseX;
  if (y) *y = mouseY;
}

bool HeadlessWindowSystem::Open() {
  if (failOpen) return false;
  ++openCount;
  return true;
}

void HeadlessWindowSystem::Close() {
  if (openCount > 0) --openCount;
}

std::unique_ptr<Window> HeadlessWindowSystem::CreateWindow(const WindowDesc& desc) {
  if (failCreate) return nullptr;
  auto w = std::make_unique<HeadlessWindow>(desc);
  // desc keeps the size that was asked for; only the drawable size follows the desktop.
  if (desc.fullscreen) {
    w->drawableWidth = desktopWidth;
    w->drawableHeight = desktopHeight;
  }
  ++windowsCreated;
  window = w.get();
  w->owner = this;
  return w;
}

void HeadlessWindowSystem::PumpMessages(const std::function<bool(const Message&)>& handler) {
  ++pumps;
  // Runs before the queue is looked at, so messages it injects go out in this same pump.
  if (onPump) onPump();
  while (!queue.empty()) {
    const Message m = queue.front();
    // Popped before the handler runs, so the handler may inject more. A handler that returns false
    // has used up its message; the rest wait for the next pump.
    queue.pop_front();
    if (!handler(m)) break;
  }
}

void HeadlessWindowSystem::InjectKey(int vk, bool down, unsigned mods, bool repeat) {
  Message m;
  // Alt held turns a key message into its Sys variant, for presses and releases alike.
  const bool sys = (mods & kModAlt) != 0;
  m.kind = down ? (sys ? MessageKind::SysKeyDown : MessageKind::KeyDown)
                : (sys ? MessageKind::SysKeyUp : MessageKind::KeyUp);
  m.key = vk;
  m.repeat = repeat;
  m.mods = mods;
  Inject(m);
}

void HeadlessWindowSystem::InjectMouseMove(int x, int y, unsigned mods) {
  Message m;
  m.kind = MessageKind::MouseMove;
  m.x = x;
  m.y = y;
  m.mods = mods;
  Inject(m);
}

void HeadlessWindowSystem::InjectButton(int button, bool down, int x, int y, bool doubleClick, unsigned mods) {
  Message m;
  // A release wins over doubleClick, which matters only when the button goes down.
  m.kind = !down ? MessageKind::ButtonUp : doubleClick ? MessageKind::ButtonDoubleClick : MessageKind::ButtonDown;
  m.key = button;
  m.x = x;
  m.y = y;
  m.mods = mods;
  Inject(m);
}

void HeadlessWindowSystem::InjectWheel(int steps, unsigned mods) {
  Message m;
  m.kind = MessageKind::Wheel;
  m.wheel = steps;
  m.mods = mods;
  Inject(m);
}

void HeadlessWindowSystem::InjectActivate(bool active) {
  Message m;
  m.kind = MessageKind::Activate;
  m.active = active;
  Inject(m);
}

void HeadlessWindowSystem::InjectClose() {
  Message m;
  m.kind = MessageKind::Close;
  Inject(m);
}

bool HeadlessSystem::Spawn(const std::string& path, const std::vector<std::string>& args) {
  spawns.push_back({path, args});
  return spawnResult;
}

bool HeadlessSystem::OpenWithDesktop(const std::string& target) {
  spawns.push_back({"xdg-open", {target}});
  return spawnResult;
}

void HeadlessSystem::ShowMessageBox(const std::string& title, const std::string& text) {
  messageBoxes.push_back({title, text});
}

PowerState HeadlessSystem::GetPower(int* percent) {
  ++powerQueries;
  if (percent) *percent = powerPercent;
  return power;
}

HeadlessServices::HeadlessServices() {
  // These point into this object's own members, so a copy would still refer to the original; that
  // is why copying is deleted.
  services.clock = &clock;
  services.windows = &windows;
  services.system = &system;
  services.devices = nullptr;
}

}  // namespace platform::headless
