// Reader of the canonical 44-byte WAV header: the only layout the sound
// layer accepts (no extra chunks, PCM of 8 or 16 bits, mono or stereo).
#pragma once

#include <cstddef>
#include <cstdint>

struct vornWavInfo {
  int channels = 0;          // 1 or 2
  int bitsPerSample = 0;     // 8 or 16
  int32_t rate = 0;          // Hz, as stored
  int format = 0;            // OpenAL buffer format
  const uint8_t* samples = nullptr;
  uint32_t dataSize = 0;     // bytes of sample data, whole frames only
};

constexpr size_t kWavHeaderSize = 44;

// Checks the fixed-offset header against the buffer. The data size must fit
// in the bytes after the header; a trailing partial frame is left out.
bool ReadWavHeader(const uint8_t* data, size_t size, vornWavInfo* out);
