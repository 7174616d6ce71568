// Input: the virtual-screen mapping, key edges, the queue, positions, labels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/screen_fit.h"
#include "platform/keyboard.h"
#include "support/headless_fixture.h"

namespace {

using platform::Message;
using platform::MessageKind;

TEST(ScreenToVirtual, Table) {
  // Each row is a window size, a pixel and the expected unit. At 1280x1024 the scale is the
  // smaller ratio, 1.25, so a picture 960 pixels high sits between bars of 32. Pixel (100, 50)
  // then gives 100 / 1.25 = 80 and (50 - 32) / 1.25 = 14.4, cut to 14.
  const struct {
    int w, h, x, y, vx, vy;
  } cases[] = {
      {1024, 768, 0, 0, 0, 0},        {1024, 768, 1023, 767, 1023, 767}, {1024, 768, 517, 33, 517, 33},
      {1280, 1024, 100, 50, 80, 14},  {1280, 1024, 0, 32, 0, 0},         {1280, 1024, 1279, 991, 1023, 767},
      {1920, 1080, 239, 0, 0, 0},     {1920, 1080, 241, 0, 0, 0},        {1920, 1080, 243, 1079, 2, 767},
      {1920, 1080, 1679, 540, 1023, 384}, {800, 600, 100, 50, 128, 64},  {640, 480, 100, 50, 160, 80},
      {640, 480, 639, 479, 1022, 766},
  };
  for (const auto& c : cases) {
    // No row expects -9, so an output that is never written fails the comparison.
    int vx = -9, vy = -9;
    vorn::ScreenToVirtualPoint(c.w, c.h, c.x, c.y, &vx, &vy);
    EXPECT_EQ(vx, c.vx) << c.w << "x" << c.h << " (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(vy, c.vy) << c.w << "x" << c.h << " (" << c.x << ", " << c.y << ")";
  }
  // The double-evaluated product puts the bar just under 240 pixels.
  const vorn::ScreenFit fit = vorn::ComputeScreenFit(1920, 1080);
  EXPECT_LT(fit.offX, 240.0f);
  EXPECT_GT(fit.offX, 239.99f);
  EXPECT_EQ(fit.s, 1.40625f);
}

TEST(VirtualToScreen, WarpTargetsMapBackToTheirUnit) {
  // The plain truncating inverse lost a unit here: 81 -> 101 -> 80.
  int x = 0, y = 0;
  // Unit 81 starts at 81 * 1.25 = 101.25. Pixel 101 still belongs to unit 80 (101 / 1.25 = 80.8),
  // so the inverse must go up to 102, which gives 81.6 and so 81.
  vorn::VirtualToScreenPoint(1280, 1024, 81, 0, &x, &y);
  EXPECT_EQ(x, 102);
  const struct {
    int w, h;
  } upscaled[] = {{1024, 768}, {1280, 1024}, {1920, 1080}, {1600, 1200}, {2560, 1440}, {1366, 768}, {1280, 800}};
  for (const auto& s : upscaled) {
    // The scale is at least 1 for these sizes, so each unit owns a pixel and the round trip must
    // be exact. Taking v % 768 sweeps the height along with the width.
    for (int v = 0; v < 1024; ++v) {
      int px = 0, py = 0, bx = 0, by = 0;
      vorn::VirtualToScreenPoint(s.w, s.h, v, v % 768, &px, &py);
      vorn::ScreenToVirtualPoint(s.w, s.h, px, py, &bx, &by);
      ASSERT_EQ(bx, v) << s.w << "x" << s.h;
      ASSERT_EQ(by, v % 768) << s.w << "x" << s.h;
    }
  }
  // Scaled down, a unit may own no pixel: the nearest one past it, but
  // never outside the window (the last unit's would be pixel 800).
  for (int v = 0; v < 1024; ++v) {
    int px = 0, py = 0, bx = 0, by = 0;
    vorn::VirtualToScreenPoint(800, 600, v, v % 768, &px, &py);
    ASSERT_TRUE(px >= 0 && px < 800 && py >= 0 && py < 600) << v << " -> " << px << ", " << py;
    vorn::ScreenToVirtualPoint(800, 600, px, py, &bx, &by);
    // At scale 0.78125 the 1024 units share 800 pixels, so neighbours fall on the same pixel and
    // the way back may be one off.
    ASSERT_LE(std::abs(bx - v), 1);
    ASSERT_LE(std::abs(by - v % 768), 1);
  }
  // 1023 * 0.78125 is 799.2, and going up would give 800, one past the last column, so the result
  // is held at 799. The height works alike: 599.2 is held at 599.
  vorn::VirtualToScreenPoint(800, 600, 1023, 767, &x, &y);
  EXPECT_EQ(x, 799);
  EXPECT_EQ(y, 599);
}

// Feeds hand-built platform messages straight into EngineWindowProc and reads the outcome through
// the engine's queries and its event queue. A test must call Open before Send or Pop, because e
// and win are null until then.
class Input : public HeadlessTest {
 protected:
  // The default drawable equals the virtual screen, so pixels and units coincide and a test can
  // ignore scaling. The mapping tests pass another size.
  void Open(int drawW = 1024, int drawH = 768) {
    e = AcquireImpl();
    ASSERT_TRUE(OpenWindowOnly(e));
    win = hs.windows.window;
    win->drawableWidth = drawW;
    win->drawableHeight = drawH;
  }
  // The engine is released before the base fixture is torn down. The check covers a test that
  // ended before Open had acquired it.
  void TearDown() override {
    if (e) e->Release();
    HeadlessTest::TearDown();
  }
  // Tests of keys and the wheel leave x and y at -1. A key event reports the stored mouse
  // position, not these values.
  void Send(MessageKind kind, int key, int x = -1, int y = -1, unsigned mods = 0, bool repeat = false,
            int wheel = 0) {
    Message m;
    m.kind = kind;
    m.key = key;
    m.x = x;
    m.y = y;
    m.mods = mods;
    m.repeat = repeat;
    m.wheel = wheel;
    e->EngineWindowProc(m);
  }
  // ASSERT needs a function that returns void, so an empty queue is recorded with EXPECT and the
  // untouched ev is returned.
  vornEvent Pop() {
    vornEvent ev;
    EXPECT_TRUE(e->PopEvent(&ev));
    return ev;
  }

  VORN_Impl* e = nullptr;
  platform::headless::HeadlessWindow* win = nullptr;
};

TEST_F(Input, PressAndReleaseInOneFrameSetBothEdges) {
  Open();
  Send(MessageKind::KeyDown, 'Q');
  Send(MessageKind::KeyUp, 'Q');
  EXPECT_TRUE(e->WasKeyPressed('Q'));
  EXPECT_TRUE(e->WasKeyReleased('Q'));
  EXPECT_FALSE(e->IsKeyHeld('Q'));
  EXPECT_EQ(e->GetLastKey(), 'Q');
  EXPECT_EQ(e->GetLastChar(), 'q');
  e->ClearFrameInput();
  EXPECT_FALSE(e->WasKeyPressed('Q'));
  EXPECT_FALSE(e->WasKeyReleased('Q'));
  EXPECT_EQ(e->GetLastKey(), 0);
  EXPECT_EQ(e->GetLastChar(), 0);
  // The press and the release were never popped, so an empty queue here shows that ClearFrameInput
  // drops unread events too.
  EXPECT_FALSE(e->PopEvent(nullptr));
}

TEST_F(Input, HeldKeyRepeatsUpdateLastKeyButNotThePressedBit) {
  Open();
  Send(MessageKind::KeyDown, 'K');
  // This removes the edge and the event of the first press but keeps the held state, so what
  // follows comes from the repeat alone.
  e->ClearFrameInput();
  Send(MessageKind::KeyDown, 'K', -1, -1, platform::kModShift, true);
  EXPECT_FALSE(e->WasKeyPressed('K'));
  EXPECT_TRUE(e->IsKeyHeld('K'));
  EXPECT_EQ(e->GetLastKey(), 'K');
  EXPECT_EQ(e->GetLastChar(), 'K');
  const vornEvent ev = Pop();
  EXPECT_EQ(ev.kind, VORN_EV_KEYDOWN);
  EXPECT_EQ(ev.modifiers, VORN_MOD_REPEAT | VORN_MOD_SHIFT);
}

TEST_F(Input, ButtonsHaveEdgesHeldStateCaptureAndDoubleClicks) {
  Open();
  Send(MessageKind::ButtonDown, 1, 10, 10);
  EXPECT_TRUE(e->IsKeyHeld(1));
  EXPECT_TRUE(e->WasKeyPressed(1));
  EXPECT_TRUE(win->captured);
  e->UpdateMouseOver();
  win->mouseFocus = false;
  EXPECT_TRUE(e->IsCursorInWindow());  // captured counts as over
  Send(MessageKind::ButtonUp, 1, 10, 10);
  EXPECT_FALSE(e->IsKeyHeld(1));
  // The release must give the capture back, or the window would go on receiving the mouse from
  // outside it.
  EXPECT_FALSE(win->captured);
  e->UpdateMouseOver();
  EXPECT_FALSE(e->IsCursorInWindow());
  e->ClearFrameInput();
  // A double click is a full press for the edge and the last key. Only the repeat flag of its
  // event sets it apart from a single one. The clear above removed the earlier button events, so
  // Pop returns this one.
  Send(MessageKind::ButtonDoubleClick, 2, 10, 10);
  EXPECT_TRUE(e->WasKeyPressed(2));
  EXPECT_EQ(e->GetLastKey(), 2);
  EXPECT_EQ(e->GetLastChar(), 0);
  const vornEvent ev = Pop();
  EXPECT_EQ(ev.kind, VORN_EV_BUTTONDOWN);
  EXPECT_EQ(ev.key, 2);
  EXPECT_EQ(ev.modifiers & VORN_MOD_REPEAT, VORN_MOD_REPEAT);
}

TEST_F(Input, WheelSumsSteps) {
  Open();
  Send(MessageKind::Wheel, 0, -1, -1, 0, false, 1);
  Send(MessageKind::Wheel, 0, -1, -1, 0, false, 1);
  // The delta sums the frame's steps, while the queue keeps one event for each message, so the
  // first Pop gives 1 and not 2.
  EXPECT_EQ(e->GetWheelDelta(), 2);
  EXPECT_EQ(Pop().wheel, 1);
  e->ClearFrameInput();
  Send(MessageKind::Wheel, 0, -1, -1, 0, false, -2);
  EXPECT_EQ(e->GetWheelDelta(), -2);
  const vornEvent ev = Pop();
  EXPECT_EQ(ev.kind, VORN_EV_WHEEL);
  EXPECT_EQ(ev.key, 0);
  EXPECT_EQ(ev.wheel, -2);
}

// No modifier key is ever pressed here: flags and character follow from the mods of each message.
// Shift and Caps Lock cancel out to a lower-case letter, and Ctrl+G gives control code 7, G being
// the seventh letter.
TEST_F(Input, ModifiersComeFromTheMessageState) {
  Open();
  const struct {
    unsigned mods;
    int flags;
    int character;
  } cases[] = {
      {0, 0, 'g'},
      {platform::kModShift, VORN_MOD_SHIFT, 'G'},
      {platform::kModCapsLock, VORN_MOD_CAPSLOCK, 'G'},
      {platform::kModShift | platform::kModCapsLock, VORN_MOD_SHIFT | VORN_MOD_CAPSLOCK, 'g'},
      {platform::kModCtrl, VORN_MOD_CTRL, 7},
      {platform::kModNumLock | platform::kModScrollLock, VORN_MOD_NUMLOCK | VORN_MOD_SCROLLLOCK, 'g'},
  };
  for (const auto& c : cases) {
    Send(MessageKind::KeyUp, 'G', -1, -1, c.mods);
    const vornEvent ev = Pop();
    EXPECT_EQ(ev.kind, VORN_EV_KEYUP);
    EXPECT_EQ(ev.modifiers, c.flags) << c.mods;
    EXPECT_EQ(ev.character, c.character) << c.mods;
  }
}

TEST_F(Input, PositionsAreVirtualAndKeysAndButtonUpsCarryTheCurrentOne) {
  Open(1280, 1024);
  Send(MessageKind::MouseMove, 0, 100, 50);
  float x = 0, y = 0;
  e->GetMousePosition(&x, &y);
  EXPECT_EQ(x, 80.0f);
  EXPECT_EQ(y, 14.0f);
  Send(MessageKind::KeyDown, 'A');
  // The press reports its own place, (640 / 1.25, (512 - 32) / 1.25) = (512, 384), but does not
  // store it. The release at (900, 900) therefore still reports (80, 14) from the move.
  Send(MessageKind::ButtonDown, 1, 640, 512);
  Send(MessageKind::ButtonUp, 1, 900, 900);
  // Discards the event of the mouse move, which comes first in the queue.
  Pop();
  const vornEvent key = Pop();
  EXPECT_EQ(key.x, 80.0f);
  EXPECT_EQ(key.y, 14.0f);
  const vornEvent down = Pop();
  EXPECT_EQ(down.x, 512.0f);
  EXPECT_EQ(down.y, 384.0f);
  const vornEvent up = Pop();
  EXPECT_EQ(up.kind, VORN_EV_BUTTONUP);
  EXPECT_EQ(up.x, 80.0f);
  EXPECT_EQ(up.y, 14.0f);
  // The button-up warp lands on a pixel of the same unit.
  ASSERT_EQ(win->warps.size(), 1u);
  int vx = 0, vy = 0;
  // Several pixels share a unit, so the warp is checked by mapping it back instead of by its exact
  // pixel.
  e->ScreenToVirtual(win->warps[0].x, win->warps[0].y, &vx, &vy);
  EXPECT_EQ(vx, 80);
  EXPECT_EQ(vy, 14);
  // Only mouse moves change the position.
  e->GetMousePosition(&x, &y);
  EXPECT_EQ(x, 80.0f);
}

TEST_F(Input, PositionsOutsideTheVirtualScreenAreClamped) {
  Open(1920, 1080);
  const struct {
    int x, y;
    float vx, vy;
  } cases[] = {{-50, 5000, 0, 767}, {100, 10, 0, 7}, {1900, -3, 1023, 0}, {960, 540, 512, 384}};
  for (const auto& c : cases) {
    Send(MessageKind::MouseMove, 0, c.x, c.y);
    const vornEvent ev = Pop();
    EXPECT_EQ(ev.x, c.vx) << c.x;
    EXPECT_EQ(ev.y, c.vy) << c.y;
  }
}

TEST_F(Input, MousePositionStartsAtTheCursorOnTheVirtualScreen) {
  Open(1280, 1024);
  win->mouseX = 100;
  win->mouseY = 50;
  // InitMouse reads the platform cursor, so the position is right before any move message arrives.
  e->InitMouse();
  float x = 0, y = 0;
  e->GetMousePosition(&x, &y);
  EXPECT_EQ(x, 80.0f);
  EXPECT_EQ(y, 14.0f);
}

TEST_F(Input, SetMousePositionWarpsWithoutChangingThePosition) {
  Open();
  // The window has the virtual size, so only the fractions are lost: 12.7 becomes 12 and 30.2
  // becomes 30. The stored position waits for a real move message.
  e->SetMousePosition(12.7f, 30.2f);
  ASSERT_EQ(win->warps.size(), 1u);
  EXPECT_EQ(win->warps[0].x, 12);
  EXPECT_EQ(win->warps[0].y, 30);
  float x = -1, y = -1;
  e->GetMousePosition(&x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_FALSE(e->PopEvent(nullptr));
}

TEST_F(Input, QueueIsFifoAndPollKeepsTheOldRecordWhenEmpty) {
  Open();
  vornEvent ev;
  // 99 is a marker that a failed PopEvent must leave in place.
  ev.kind = 99;
  EXPECT_FALSE(e->PopEvent(&ev));
  EXPECT_EQ(ev.kind, 99);
  Send(MessageKind::KeyDown, 'A');
  Send(MessageKind::MouseMove, 0, 5, 6);
  Send(MessageKind::KeyUp, 'A');
  ev.Poll();
  EXPECT_EQ(ev.kind, VORN_EV_KEYDOWN);
  EXPECT_TRUE(ev.IsDown('A'));
  EXPECT_FALSE(ev.IsDown('B'));
  ev.Poll();
  EXPECT_EQ(ev.kind, VORN_EV_MOUSEMOVE);
  EXPECT_FALSE(ev.IsDown(0));
  ev.Poll();
  EXPECT_EQ(ev.kind, VORN_EV_KEYUP);
  EXPECT_FALSE(ev.IsDown('A'));
  // The queue is empty, so the record still shows the release of 'A'. The record alone cannot tell
  // a caller whether something new came, but the result of PopEvent can.
  ev.Poll();
  EXPECT_EQ(ev.kind, VORN_EV_KEYUP);
  EXPECT_EQ(ev.key, 'A');
  ev.kind = VORN_EV_BUTTONDOWN;
  ev.key = 1;
  EXPECT_TRUE(ev.IsDown(1));
}

TEST_F(Input, QueueKeepsTheNewest4096) {
  Open();
  // The coordinates encode the index and stay inside the virtual screen, so clamping does not blur
  // them. With 5000 - 4096 = 904 events dropped from the old end, the first one left is (904, 0).
  for (int i = 0; i < 5000; ++i) Send(MessageKind::MouseMove, 0, i % 1000, i / 1000);
  int count = 0;
  vornEvent ev;
  vornEvent first;
  while (e->PopEvent(&ev)) {
    if (count == 0) first = ev;
    ++count;
  }
  EXPECT_EQ(count, 4096);
  EXPECT_EQ(first.x, static_cast<float>((5000 - 4096) % 1000));
  EXPECT_EQ(first.y, static_cast<float>((5000 - 4096) / 1000));
  // The PopEvent that ended the loop left ev alone, so it still holds the last move, number 4999.
  EXPECT_EQ(ev.x, 999.0f);
}

TEST_F(Input, KeyCodesOutsideTheTableAreNoKeys) {
  Open();
  Send(MessageKind::KeyDown, 300);
  Send(MessageKind::KeyDown, -5);
  // Valid codes run from 0 to 255, so 256 is the first one past the table. A query outside it must
  // answer no instead of indexing.
  for (int key : {-1, -5, 256, 300}) {
    EXPECT_FALSE(e->WasKeyPressed(key));
    EXPECT_FALSE(e->WasKeyReleased(key));
    EXPECT_FALSE(e->IsKeyHeld(key));
    EXPECT_STREQ(e->GetKeyLabel(key), "?");
  }
}

TEST_F(Input, KeyLabels) {
  Open();
  // A code without a name, such as 0, 108 or 255, gives "?" and not a null pointer, so callers can
  // print the result unchecked.
  const struct {
    int key;
    const char* label;
  } cases[] = {{27, "Escape"},   {108, "?"},         {1, "Left Mouse Button"}, {0, "?"},
               {4, "Middle Mouse Button"}, {48, "0"}, {90, "Z"},  {105, "NumPad 9"},
               {112, "F1"},      {123, "F12"},       {145, "Scroll Lock"},     {222, "Apostrophe"},
               {255, "?"},       {219, "Left bracket"}};
  for (const auto& c : cases) EXPECT_STREQ(e->GetKeyLabel(c.key), c.label) << c.key;
}

TEST_F(Input, FocusLossForgetsHeldKeys) {
  Open();
  Send(MessageKind::KeyDown, 'W');
  Send(MessageKind::ButtonDown, 1, 0, 0);
  // The loop has to be active first, so that the message below is a change from active to
  // inactive. Key-ups that happen while another window has the focus do not arrive here, and the
  // keys would otherwise stay held.
  e->Loop().SetActive(true);
  Message m;
  m.kind = MessageKind::Activate;
  m.active = false;
  e->EngineWindowProc(m);
  EXPECT_FALSE(e->IsKeyHeld('W'));
  EXPECT_FALSE(e->IsKeyHeld(1));
}

}  // namespace
