#include "engine/sound/wav_reader.h"

#include <cstring>

#include "engine/sound/sound_formats.h"

namespace {

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

bool HasId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

}  // namespace

bool ReadWavHeader(const uint8_t* data, size_t size, vornWavInfo* out) {
  if (!data || size < kWavHeaderSize) return false;
  if (!HasId(data, "RIFF") || !HasId(data + 8, "WAVE") || !HasId(data + 12, "fmt ") || !HasId(data + 36, "data"))
    return false;
  const int channels = ReadU16(data + 22);
  const int bits = ReadU16(data + 34);
  if (channels != 1 && channels != 2) return false;
  if (bits != 8 && bits != 16) return false;
  const uint32_t dataSize = ReadU32(data + 40);
  if (dataSize > size - kWavHeaderSize) return false;
  const uint32_t frame = static_cast<uint32_t>(channels * bits / 8);
  vornWavInfo info;
  info.channels = channels;
  info.bitsPerSample = bits;
  info.rate = static_cast<int32_t>(ReadU32(data + 24));
  info.format = kAlFormatMono8 + (channels == 2 ? 2 : 0) + (bits == 16 ? 1 : 0);
  info.samples = data + kWavHeaderSize;
  info.dataSize = dataSize - dataSize % frame;
  *out = info;
  return true;
}
