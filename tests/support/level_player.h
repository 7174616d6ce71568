// A player for tests that run the real application over the headless
// platform: it reads what the game screen shows and answers with mouse
// events injected through the window system, one event per frame, at
// virtual-screen points taken through the letterbox of the back buffer.
//
//   PointerInput pointer(hs.windows, devices);
//   LevelPlayer player(pointer);
//   // in every frame (the pump hook):
//   pointer.Step();
//   player.Step(game);        // plays whatever level the game screen runs
//
// The player wins a level of any mode without knowing its file: match-3
// drags a chain the mode's own search offers (the one over most gold of a
// few draws), hidden object clicks listed items, memory opens pairs of equal
// cards. It closes the mode's and the level end's bubbles and panels.
#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"

class cjGame;
class cMatch3Snake;
class cHOG;
class cMemoryGame;
class Button;
class Dialog;
class OysterMiniObj;

class PointerInput {
 public:
  PointerInput(platform::headless::HeadlessWindowSystem& windows, platform::headless::RecordingDeviceFactory& devices)
      : m_windows(windows), m_devices(devices) {}

  // Queued, one per frame: a move over the point, the press, the release.
  void Click(float x, float y);
  void MoveTo(float x, float y);
  void Press(float x, float y);
  void Release(float x, float y);
  // A key struck with these modifiers (platform::kModShift...): down in one
  // frame, up in the next.
  void Key(int vk, unsigned mods = 0);
  // Injects the next queued event; call once per frame.
  void Step();
  bool Busy() const { return !m_queue.empty(); }
  void Clear() { m_queue.clear(); }
  // A virtual-screen point as a client pixel of the window.
  std::pair<int, int> ToClient(float x, float y) const;

 private:
  platform::headless::HeadlessWindowSystem& m_windows;
  platform::headless::RecordingDeviceFactory& m_devices;
  std::deque<std::function<void()>> m_queue;
};

// Whether a game button is drawn at a size it can be clicked at.
bool ButtonClickable(const Button* button);

class LevelPlayer {
 public:
  explicit LevelPlayer(PointerInput& pointer) : m_pointer(pointer) {}

  // One frame: queues the next input when the pointer is idle.
  void Step(cjGame* game);

  int chainsDragged = 0;
  int itemsClicked = 0;
  int cardsOpened = 0;
  int bubblesClosed = 0;

 private:
  void PlayMatch3(cMatch3Snake* mode);
  void PlayHog(cHOG* mode);
  void PlayMemory(cMemoryGame* mode);
  // Clicks the first button of a shown bubble; true when it did.
  bool CloseBubble(const Dialog& dialog);

  PointerInput& m_pointer;
  int m_wait = 0;  // frames to let pass before the next move
  OysterMiniObj* m_firstCard = nullptr;  // opened first of the pair being turned
};
