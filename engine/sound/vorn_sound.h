// The sound layer: the output device, the sample table (handles 1 to 255),
// the stream table (handles 1 to 31) and the one-shot channels (0 to 31).
// Its tables stay empty while it is closed, so every slot finds nothing to
// act on.
#pragma once

class c_VORN;
class vornSample;
class vornStream;

namespace platform {
struct Services;
}  // namespace platform

class vornSound {
 public:
  static constexpr int kSampleSlots = 256;  // handles 1 to 255
  static constexpr int kStreamSlots = 32;   // handles 1 to 31
  static constexpr int kOneShotSlots = 32;  // channels 0 to 31

  // files: where samples and streams read their pack files.
  vornSound(platform::Services* services, c_VORN* files) : m_services(services), m_files(files) {}
  vornSound(const vornSound&) = delete;
  vornSound& operator=(const vornSound&) = delete;

  // A missing sound device ends the process (after starting the notifier).
  bool Open();
  void Update(float dt);
  void Close();
  bool IsOpen() const { return m_soundOpen; }
  void* DeviceHandle() const { return m_alDevice; }  // the ALCdevice, null while closed

  // ---- samples (vorn_sound.cpp)
  vornSample* SampleAt(int handle);
  int LoadSample(const char* name);
  void FreeSample(int handle);
  void FreeAllSamples();
  void PlaySample(int handle, bool loop);
  void PlaySampleOverlap(int handle);
  void StopSample(int handle);
  void PauseSample(int handle);
  bool IsSamplePaused(int handle);
  bool IsSamplePlaying(int handle);
  void SetSampleVolume(int handle, float volume);
  float GetSampleVolume(int handle);
  void SetSampleMasterVolume(float volume);
  float GetSampleMasterVolume() const { return m_sampleMasterVolume; }

  // ---- streams and one-shot channels (vorn_sound_streams.cpp)
  vornStream* StreamAt(int handle);
  vornStream* OneShotAt(int channel);
  // Puts a stream made elsewhere into a table slot, which then owns it (a
  // stream already there is freed); false for a slot out of range.
  bool PutStream(int handle, vornStream* stream);
  bool PutOneShot(int channel, vornStream* stream);
  void PauseAllAudio(bool pause);
  void PlayStreamOnce(const char* name, float volume);
  int LoadStream(const char* name);
  void FreeStream(int handle);
  void FreeAllStreams();
  void PlayStream(int handle, bool loop, float fadeIn);
  void StopStream(int handle, float fadeOut);
  void PauseStream(int handle);
  void SetStreamVolume(int handle, float volume);
  float GetStreamVolume(int handle);
  bool IsStreamPaused(int handle);
  bool IsStreamPlaying(int handle);
  bool IsStreamFading(int handle);
  void SetStreamMasterVolume(float volume);
  float GetStreamMasterVolume() const { return m_streamMasterVolume; }

 private:
  [[noreturn]] void NotifyNoSoundDevice();
  void UpdateStreams(float dt);
  void CloseStreams();

  platform::Services* m_services;
  c_VORN* m_files;
  bool m_soundOpen = false;
  void* m_alDevice = nullptr;   // ALCdevice
  void* m_alContext = nullptr;  // ALCcontext
  vornSample* m_samples[kSampleSlots] = {};
  float m_sampleMasterVolume = 1.0f;
  vornStream* m_streams[kStreamSlots] = {};
  vornStream* m_oneShots[kOneShotSlots] = {};
  float m_streamMasterVolume = 1.0f;
  // The sound-off lines are said once.
  bool m_saidNoSamples = false;
  bool m_saidNoStreams = false;
};
