// The SDL window system on a real display (Xvfb or SDL's offscreen driver).
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"
#include "platform/sdl/sdl_services.h"

namespace {

using platform::Message;
using platform::MessageKind;

// Opens a real window and feeds it made-up SDL events. They enter SDL's own queue through
// SDL_PushEvent, and PumpMessages turns them into the messages the tests compare.
class SdlWindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windows = platform::sdl::MakeWindowSystem();
    ASSERT_TRUE(windows->Open());
    platform::WindowDesc desc;
    desc.title = "Nereon test";
    desc.width = 640;
    desc.height = 480;
    window = windows->CreateWindow(desc);
    ASSERT_NE(window, nullptr);
    // Let the display's own events (mapping, focus) arrive and go first.
    for (int quiet = 0, i = 0; quiet < 3 && i < 50; ++i) {
      SDL_Delay(10);
      // Three empty rounds in a row count as quiet; any message starts the count again. The 50
      // rounds of 10 ms bound the wait to about half a second.
      quiet = Drain().empty() ? quiet + 1 : 0;
    }
  }
  void TearDown() override {
    // The window goes before the system that made it is closed.
    window.reset();
    if (windows) windows->Close();
  }
  // Every waiting message, or only those the filter keeps.
  std::vector<Message> Drain(bool (*keep)(const Message&) = nullptr) {
    std::vector<Message> out;
    // Returning true keeps the pump going until the queue is empty. Messages the filter turns down
    // are still consumed.
    windows->PumpMessages([&](const Message& m) {
      if (!keep || keep(m)) out.push_back(m);
      return true;
    });
    return out;
  }
  // Leaves out what the display itself may send at any moment, so that the tests can count
  // messages exactly.
  static bool IsInput(const Message& m) {
    return m.kind != MessageKind::Activate && m.kind != MessageKind::Expose;
  }
  // The modifiers travel in the event itself, so no key has to be held for them.
  void PushKey(SDL_Keycode key, SDL_Scancode scan, bool down, Uint16 mod, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scan;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    // Carries the real window's ID, as SDL's own window events do.
    e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->NativeHandle()));
    SDL_PushEvent(&e);
  }

  std::unique_ptr<platform::WindowSystem> windows;
  // Declared after windows, so it is also destroyed first if TearDown has not released it.
  std::unique_ptr<platform::Window> window;
};

TEST_F(SdlWindowSystemTest, WindowHasTheClientSizeAndTitle) {
  int w = 0, h = 0;
  window->GetDrawableSize(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  auto* sdlWindow = static_cast<SDL_Window*>(window->NativeHandle());
  EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Nereon test");
  window->SetTitle("Other");
  EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Other");
  EXPECT_NE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL, 0u);
  EXPECT_GT(windows->DesktopWidth(), 0);
}

TEST_F(SdlWindowSystemTest, KeysBecomeVirtualKeyMessages) {
  PushKey(SDLK_a, SDL_SCANCODE_A, true, KMOD_LSHIFT);
  PushKey(SDLK_a, SDL_SCANCODE_A, true, KMOD_LSHIFT, true);
  PushKey(SDLK_a, SDL_SCANCODE_A, false, 0);
  // Alt held down makes this a SysKeyDown instead of a KeyDown.
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true, KMOD_LALT);
  PushKey(SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, true, 0);  // no virtual key: dropped
  PushKey(SDLK_KP_4, SDL_SCANCODE_KP_4, true, KMOD_NUM);
  const std::vector<Message> got = Drain(&IsInput);
  // Six events go in and five messages come out, the volume key being the one left out.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].kind, MessageKind::KeyDown);
  EXPECT_EQ(got[0].key, 'A');
  EXPECT_EQ(got[0].mods, platform::kModShift);
  EXPECT_FALSE(got[0].repeat);
  EXPECT_TRUE(got[1].repeat);
  EXPECT_EQ(got[2].kind, MessageKind::KeyUp);
  EXPECT_EQ(got[3].kind, MessageKind::SysKeyDown);
  EXPECT_EQ(got[3].key, platform::VK_RETURN);
  EXPECT_EQ(got[4].key, platform::VK_NUMPAD0 + 4);
}

TEST_F(SdlWindowSystemTest, MouseMessages) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 12;
  e.motion.y = 34;
  SDL_PushEvent(&e);
  // The message's key is not SDL's button number: left, right and middle become 1, 2 and 4. X1
  // gives no message, so six events leave five.
  const Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1};
  for (Uint8 b : buttons) {
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = b;
    // A click count of 2 turns the press into a ButtonDoubleClick, which comes in place of a
    // ButtonDown.
    e.button.clicks = b == SDL_BUTTON_RIGHT ? 2 : 1;
    e.button.x = 5;
    e.button.y = 6;
    SDL_PushEvent(&e);
  }
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -2;
  SDL_PushEvent(&e);
  const std::vector<Message> got = Drain(&IsInput);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].kind, MessageKind::MouseMove);
  EXPECT_EQ(got[0].x, 12);
  EXPECT_EQ(got[0].y, 34);
  EXPECT_EQ(got[1].kind, MessageKind::ButtonDown);
  EXPECT_EQ(got[1].key, 1);
  EXPECT_EQ(got[2].kind, MessageKind::ButtonDoubleClick);
  EXPECT_EQ(got[2].key, 2);
  EXPECT_EQ(got[3].key, 4);
  EXPECT_EQ(got[3].x, 5);
  EXPECT_EQ(got[4].kind, MessageKind::Wheel);
  EXPECT_EQ(got[4].wheel, -2);
}

TEST_F(SdlWindowSystemTest, WindowEventsAndStoppingThePump) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  std::vector<Message> got;
  // Returning false at Close stops the pump after that message has been delivered. The restore
  // event pushed behind it must stay queued for the next pump.
  windows->PumpMessages([&](const Message& m) {
    got.push_back(m);
    return m.kind != MessageKind::Close;
  });
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].kind, MessageKind::Activate);
  EXPECT_FALSE(got[0].active);
  EXPECT_TRUE(got[1].active);
  EXPECT_FALSE(got[2].active);  // focused but minimized
  EXPECT_EQ(got[3].kind, MessageKind::Close);
  // Focus was never lost again, so restoring makes the window active. Only the first message is
  // checked, since the display may add its own.
  const std::vector<Message> rest = Drain();
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest[0].kind, MessageKind::Activate);
  EXPECT_TRUE(rest[0].active);
}

TEST_F(SdlWindowSystemTest, QuitIsACloseRequest) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  // Drained without a filter, so the count of one relies on SetUp having waited for the display to
  // go quiet.
  const std::vector<Message> got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, MessageKind::Close);
}

}  // namespace
