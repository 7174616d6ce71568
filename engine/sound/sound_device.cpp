/*
 * Opens and closes the OpenAL output. Opening goes through the installed opener if one is set,
 * otherwise through the default device, whose context is made current before the pair is handed
 * back; closing takes the same steps backwards.
 */
#include "engine/sound/sound_device.h"

namespace {

bool OpenDefaultDevice(vornSoundDevice* out) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return false;
  ALCcontext* context = alcCreateContext(device, kSoundContextAttributes);
  if (!context) {
    alcCloseDevice(device);
    return false;
  }
  // Undone in reverse: the context goes before the device it was made on.
  if (!alcMakeContextCurrent(context)) {
    alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  out->device = device;
  out->context = context;
  return true;
}

vornSoundDeviceOpener g_opener = nullptr;

}  // namespace

// 255 samples with a main source and 16 voices each, 31 streams, 32 channels.
const ALCint kSoundContextAttributes[] = {ALC_MONO_SOURCES, 255 * 17 + 31 + 32, 0};

void vornSetSoundDeviceOpener(vornSoundDeviceOpener opener) { g_opener = opener; }

bool vornOpenSoundDevice(vornSoundDevice* out) {
  *out = vornSoundDevice{};
  return g_opener ? g_opener(out) : OpenDefaultDevice(out);
}

void vornCloseSoundDevice(vornSoundDevice* dev) {
  // A context must not be current while it is destroyed.
  alcMakeContextCurrent(nullptr);
  if (dev->context) alcDestroyContext(dev->context);
  if (dev->device) alcCloseDevice(dev->device);
  *dev = vornSoundDevice{};
}
