// How the sound layer gets its output: OpenAL Soft's default device unless a
// test put another opener in place (a loopback device it renders itself).
#pragma once

#include <AL/alc.h>

struct vornSoundDevice {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;  // made current by the opener
};

// Opens an output and makes its context current; false when there is none.
using vornSoundDeviceOpener = bool (*)(vornSoundDevice* out);

// Null puts the default device back.
void vornSetSoundDeviceOpener(vornSoundDeviceOpener opener);
bool vornOpenSoundDevice(vornSoundDevice* out);
void vornCloseSoundDevice(vornSoundDevice* dev);

// Context attributes that leave room for every sample, voice and stream the
// engine can hold (OpenAL Soft allows 256 sources without them).
extern const ALCint kSoundContextAttributes[];
