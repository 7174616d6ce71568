// Synthesises the demo sounds: short effects as 16-bit PCM WAV (the bare
// 44-byte header), music and streamed effects as Ogg Vorbis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/recipe.h"

namespace datagen {

struct PcmSound {
  int rate = 22050;
  int channels = 1;
  std::vector<float> samples;  // interleaved, -1 to 1
};

// Renders one recipe line ("sound file kind=... dur=..."); false with a message.
bool SynthesiseSound(const RecipeLine& r, PcmSound* out, std::string* error);
std::vector<uint8_t> EncodeWav(const PcmSound& sound);
bool EncodeOgg(const PcmSound& sound, double quality, std::vector<uint8_t>* out, std::string* error);

bool MakeSounds(const std::vector<RecipeLine>& recipes, const std::string& outRoot,
                std::vector<std::string>* written, std::string* error);

}  // namespace datagen
