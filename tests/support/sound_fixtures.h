// Test helpers for the sound layer: WAV and Ogg files built in code, a
// loopback output the test renders itself, a virtual clock and a system
// that records what it is asked to start.
#pragma once

#include <AL/al.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_services.h"
#include "platform/platform.h"
#include "platform/system.h"

class VORN_Impl;

namespace soundtest {

constexpr int kRate = 44100;

// 16-bit or 8-bit PCM in the canonical 44-byte layout; a sine of the given
// frequency at about half scale, the same on every channel.
std::vector<uint8_t> MakeWav(int channels, int bits, int32_t rate, int frames, double hz = 440.0);
// Interleaved 16-bit sine values.
std::vector<int16_t> SineValues(int channels, int frames, double hz = 440.0, int32_t rate = kRate);
// Ogg Vorbis of the given values (libvorbisenc, quality 0.4).
std::vector<uint8_t> MakeOgg(int channels, int32_t rate, const std::vector<int16_t>& values);
std::vector<uint8_t> MakeOggSine(int channels, int frames, double hz = 440.0, int32_t rate = kRate);

// A system that also says on standard error what it starts, so that a test
// of a process that ends can still see it.
class RecordingSystem final : public platform::System {
 public:
  std::string ProgramFolder() override { return folder; }
  std::string UserDataFolder() override { return "/tmp"; }
  bool Spawn(const std::string& path, const std::vector<std::string>& args) override;
  bool OpenWithDesktop(const std::string&) override { return false; }
  void ShowMessageBox(const std::string&, const std::string&) override {}
  platform::PowerState GetPower(int* percent) override {
    *percent = -1;
    return platform::PowerState::Unknown;
  }
  std::string folder = "/opt/nereon/";
  std::vector<std::string> spawned;
};

// The sound layer's output while installed: a loopback device at 44.1 kHz,
// stereo float, advanced only by Render.
void UseLoopbackDevice();
// A device opener that finds no device.
void UseNoDevice();
// Back to OpenAL Soft's default device.
void UseDefaultDevice();
// Renders frames of the current loopback device: interleaved stereo floats.
std::vector<float> Render(int frames);

// Installs the headless platform (its clock costs nothing to read, so time
// moves only when the test advances it), acquires the engine and opens its
// sound layer on a loopback device; undoes it all when destroyed.
class SoundEngine {
 public:
  SoundEngine();
  ~SoundEngine();
  SoundEngine(const SoundEngine&) = delete;
  SoundEngine& operator=(const SoundEngine&) = delete;
  VORN_Impl* operator->() const { return engine; }

  platform::headless::HeadlessServices platform;
  VORN_Impl* engine = nullptr;
};

// Peak absolute value of the frames [from, to) of an interleaved stereo mix.
float Peak(const std::vector<float>& mix, size_t from, size_t to);
// Index of the first frame after which the mix stays below the threshold.
size_t LastLoudFrame(const std::vector<float>& mix, float threshold = 1e-4f);

// OpenAL object queries (-1 when the query fails).
inline ALint BufferInt(ALuint buffer, ALenum what) {
  ALint v = -1;
  alGetBufferi(buffer, what, &v);
  return v;
}
inline ALint SourceInt(ALuint source, ALenum what) {
  ALint v = -1;
  alGetSourcei(source, what, &v);
  return v;
}
inline float SourceGain(ALuint source) {
  float g = -1.0f;
  alGetSourcef(source, AL_GAIN, &g);
  return g;
}

}  // namespace soundtest
