/*
 * Checks a WAV header at fixed offsets and describes the samples behind it without copying them,
 * so the result is valid only as long as the caller's buffer. On failure the output is left
 * untouched.
 */
#include "engine/sound/wav_reader.h"

#include <cstring>

#include "engine/sound/sound_formats.h"
#include "engine/util/byte_io.h"

namespace {

bool HasId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

}  // namespace

bool ReadWavHeader(const uint8_t* data, size_t size, vornWavInfo* out) {
  if (!data || size < kWavHeaderSize) return false;
  if (!HasId(data, "RIFF") || !HasId(data + 8, "WAVE") || !HasId(data + 12, "fmt ") || !HasId(data + 36, "data"))
    return false;
  const int channels = vorn::GetU16(data + 22);
  const int bits = vorn::GetU16(data + 34);
  if (channels != 1 && channels != 2) return false;
  if (bits != 8 && bits != 16) return false;
  const uint32_t dataSize = vorn::GetU32(data + 40);
  // Cannot wrap, since size is at least 44 here.
  if (dataSize > size - kWavHeaderSize) return false;
  const uint32_t frame = static_cast<uint32_t>(channels * bits / 8);
  vornWavInfo info;
  info.channels = channels;
  info.bitsPerSample = bits;
  info.rate = vorn::GetI32(data + 24);
  // Relies on the formats being consecutive: 16-bit stereo is mono 8 plus 3.
  info.format = kAlFormatMono8 + (channels == 2 ? 2 : 0) + (bits == 16 ? 1 : 0);
  info.samples = data + kWavHeaderSize;
  // With 4-byte frames, 10 bytes become 8.
  info.dataSize = dataSize - dataSize % frame;
  *out = info;
  return true;
}
