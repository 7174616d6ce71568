// Test data and a frame driver for the GUI toolkit.
//
// GuiDataFiles() is a small resource set: the script "gui_test.vrc" with
// sprites on one texture, the animation "bubbles", the effect
// "bubbles4.psfv" and the font "edit" (VFNT with known advances: 'a'-'z'
// and '?' 10 wide, '0' of zero advance, '1' of negative advance; 20 high).
//
// GuiRig runs the real engine over the headless platform with the recording
// device, the data above as a folder pack and a resource manager over it.
// Frames run through the engine's own main loop on virtual time; each frame's
// input is injected as window messages before that frame:
//
//   class MyTest : public GuiRig {};
//   TEST_F(MyTest, X) {
//     vornGUIManager& m = Manager();           // made on first use
//     ... m.AddWidget(new GUIButton(...)) ...
//     auto ids = RunFrames({{MoveTo(400, 280), Press()}, {Release()}});
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/recording_device.h"
#include "support/headless_fixture.h"

class vornGUIManager;
class vornResMgr;
class vornBitmapFont;
class vornSprite;
class vornAnimation;

struct GuiInput {
  enum Kind { Move, Down, Up, Key, Wheel } kind;
  int a = 0;  // x, button, virtual key or wheel steps
  int b = 0;  // y
  unsigned mods = 0;
};
using GuiFrame = std::vector<GuiInput>;

inline GuiInput MoveTo(int x, int y) { return {GuiInput::Move, x, y, 0}; }
inline GuiInput Press(int button = 1) { return {GuiInput::Down, button, 0, 0}; }
inline GuiInput Release(int button = 1) { return {GuiInput::Up, button, 0, 0}; }
// A key pressed and let go; the character follows from the US layout.
inline GuiInput Type(int vk, unsigned mods = 0) { return {GuiInput::Key, vk, 0, mods}; }
inline GuiInput WheelBy(int steps) { return {GuiInput::Wheel, steps, 0, 0}; }

// File name -> bytes.
std::map<std::string, std::vector<uint8_t>> GuiDataFiles();
// The texture sizes of the PNGs among them (name -> w, h).
std::map<std::string, std::pair<int, int>> GuiDataTextureSizes();

class GuiRig : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  vornGUIManager& Manager();
  // Deletes the manager (with its widgets) and makes an empty one.
  vornGUIManager& FreshManager();
  vornResMgr& Resources() { return *m_res; }
  vornSprite* Sprite(const char* name);
  vornBitmapFont* Font();

  // Runs one engine frame per entry: its input first, then the manager's
  // update (if there is a manager), then `after` (frame index, activated
  // id), then a drawn frame. Returns the activated id of every frame.
  std::vector<int> RunFrames(const std::vector<GuiFrame>& frames,
                             const std::function<void(int frame, int id)>& after = nullptr);
  // Frames without input, with an action (e.g. a window's update) each.
  void RunQuietFrames(int count, const std::function<void(int frame)>& each);

  platform::headless::RecordingDeviceFactory devices;
  VORN_Impl* e = nullptr;
  std::string folder;
  int mouseX = 0, mouseY = 0;
  float lastDt = 0.0f;

 private:
  friend bool GuiRigFrame();
  friend bool GuiRigRender();
  void Inject(const GuiFrame& frame);

  std::unique_ptr<vornResMgr> m_res;
  std::unique_ptr<vornGUIManager> m_manager;
  const std::vector<GuiFrame>* m_frames = nullptr;
  std::function<void(int, int)> m_after;
  std::vector<int> m_ids;
  int m_frame = 0;
  int m_injected = 0;
};
