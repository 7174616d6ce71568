// The sound object of CreateSoundObject: a sample handle behind an interface
// whose operations all do nothing.
#pragma once

#include "engine/core/c_vorn.h"

// Eight operations in a fixed order; objects are freed through the engine
// (FreeSoundObject), never deleted through this interface.
class VORN_SOUND2 {
 public:
  virtual bool Play(bool loop) = 0;
  virtual bool PlayOverlap() = 0;
  virtual bool Stop() = 0;
  virtual bool Pause() = 0;
  virtual bool IsPaused() = 0;
  virtual bool IsPlaying() = 0;
  virtual bool SetVolume(float volume) = 0;
  virtual float GetVolume() = 0;

 protected:
  ~VORN_SOUND2() = default;
};

class VORN_SOUND2_Impl final : public VORN_SOUND2 {
 public:
  explicit VORN_SOUND2_Impl(int handle) : m_handle(handle) {}
  bool Play(bool) override { return false; }
  bool PlayOverlap() override { return false; }
  bool Stop() override { return false; }
  bool Pause() override { return false; }
  bool IsPaused() override { return false; }
  bool IsPlaying() override { return false; }
  bool SetVolume(float) override { return false; }
  float GetVolume() override { return 0.0f; }
  int Handle() const { return m_handle; }

 private:
  int m_handle;
};
