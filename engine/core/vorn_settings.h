// The instance's settings: what SetState keeps and GetState gives back. The
// window, the loop and the graphics device read them here; the device also
// writes back what it found (the colour depth, a parent window's size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/c_vorn.h"

class vornSettings {
 public:
  // A program folder longer than this is not kept (nor attached as a pack).
  static constexpr size_t kMaxProgramFolder = 4095;
  static constexpr size_t kCaptionSize = 256;  // with the terminating zero
  static constexpr int kDefaultColorDepth = 32;

  // The default window size for the desktop's width (0: none known), and the
  // program folder when the system tells it.
  void Init(int desktopWidth, std::string programFolder);

  // Each callback is a bool function; a result the engine does not use is
  // dropped, so each is called through its own type.
  vornBoolCallback OnFrame() const { return m_onFrame; }
  vornBoolCallback OnRender() const { return m_onRender; }
  vornBoolCallback OnFocusLost() const { return m_onFocusLost; }
  vornBoolCallback OnFocusGained() const { return m_onFocusGained; }
  vornBoolCallback OnDeviceReset() const { return m_onDeviceReset; }
  vornBoolCallback OnClose() const { return m_onClose; }
  void SetOnFrame(vornBoolCallback f) { m_onFrame = f; }
  void SetOnRender(vornBoolCallback f) { m_onRender = f; }
  void SetOnFocusLost(vornBoolCallback f) { m_onFocusLost = f; }
  void SetOnFocusGained(vornBoolCallback f) { m_onFocusGained = f; }
  void SetOnDeviceReset(vornBoolCallback f) { m_onDeviceReset = f; }
  void SetOnClose(vornBoolCallback f) { m_onClose = f; }

  int IconId() const { return m_iconId; }
  void SetIconId(int id) { m_iconId = id; }
  const char* Caption() const { return m_caption; }
  // At most kCaptionSize - 1 characters are kept; null is the empty text.
  void SetCaption(const char* text);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  void SetWidth(int w) { m_width = w; }
  void SetHeight(int h) { m_height = h; }
  int ColorDepth() const { return m_colorDepth; }
  void SetColorDepth(int depth) { m_colorDepth = depth; }
  bool Windowed() const { return m_windowed; }
  void SetWindowed(bool windowed) { m_windowed = windowed; }
  bool DepthBuffer() const { return m_depthBuffer; }
  void SetDepthBuffer(bool on) { m_depthBuffer = on; }
  bool LinearFilter() const { return m_linearFilter; }
  void SetLinearFilter(bool on) { m_linearFilter = on; }
  bool Sound() const { return m_sound; }
  void SetSound(bool on) { m_sound = on; }
  bool HideCursor() const { return m_hideCursor; }
  void SetHideCursor(bool on) { m_hideCursor = on; }
  bool RunInBackground() const { return m_runInBackground; }
  void SetRunInBackground(bool on) { m_runInBackground = on; }

  int FrameRate() const { return m_frameRate; }
  // The fixed step follows: 1000 / rate ms for a positive rate, else none.
  void SetFrameRate(int rate);
  uint32_t FrameStep() const { return m_frameStep; }  // ms, 0 = no fixed step

  intptr_t ParentWindow() const { return m_parentWindow; }
  void SetParentWindow(intptr_t handle) { m_parentWindow = handle; }

  // The program folder, ending in '/'; empty when it could not be read or
  // was too long.
  const std::string& ProgramFolder() const { return m_programFolder; }

 private:
  vornBoolCallback m_onFrame = nullptr;
  vornBoolCallback m_onRender = nullptr;
  vornBoolCallback m_onFocusLost = nullptr;
  vornBoolCallback m_onFocusGained = nullptr;
  vornBoolCallback m_onDeviceReset = nullptr;
  vornBoolCallback m_onClose = nullptr;
  int m_iconId = 0;
  char m_caption[kCaptionSize] = "Vorn Engine";
  int m_width = 0;
  int m_height = 0;
  int m_colorDepth = kDefaultColorDepth;
  bool m_windowed = false;
  bool m_depthBuffer = false;
  bool m_linearFilter = true;
  bool m_sound = true;
  bool m_hideCursor = true;
  bool m_runInBackground = false;
  int m_frameRate = 0;
  uint32_t m_frameStep = 0;
  intptr_t m_parentWindow = 0;
  std::string m_programFolder;
};
