// The canonical WAV header reader over arbitrary bytes.
#include <cstdint>

#include "engine/sound/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vornWavInfo info;
  if (!ReadWavHeader(data, size, &info)) return 0;
  // What was accepted lies inside the input, in whole frames.
  const uint32_t frame = static_cast<uint32_t>(info.channels * info.bitsPerSample / 8);
  if (info.samples < data || info.samples + info.dataSize > data + size) __builtin_trap();
  if (frame == 0 || info.dataSize % frame != 0) __builtin_trap();
  if (info.format < 0x1100 || info.format > 0x1103) __builtin_trap();
  // Touch every accepted byte, so a wrong bound shows under the sanitizer.
  volatile uint8_t sum = 0;
  for (uint32_t i = 0; i < info.dataSize; ++i) sum = sum + info.samples[i];
  return 0;
}
