// Ogg Vorbis decoding of a file held in memory (stb_vorbis). The decoder
// reads the caller's bytes in place; they must outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct stb_vorbis;

class vornOggDecoder {
 public:
  vornOggDecoder() = default;
  ~vornOggDecoder();
  vornOggDecoder(const vornOggDecoder&) = delete;
  vornOggDecoder& operator=(const vornOggDecoder&) = delete;

  // False when the bytes are not an Ogg Vorbis stream of one or two
  // channels (more would be handed to OpenAL as garbled stereo).
  bool Open(const uint8_t* data, size_t size);
  void Close();
  bool IsOpen() const { return m_vorbis != nullptr; }
  int Channels() const { return m_channels; }
  int32_t Rate() const { return m_rate; }
  // The stream's length in samples per channel as the file states it.
  uint32_t LengthInSamples();
  // Decodes up to maxValues interleaved 16-bit values; answers the samples
  // per channel written (0 at the end of the data).
  int Read(int16_t* out, int maxValues);
  void Rewind();

 private:
  stb_vorbis* m_vorbis = nullptr;
  int m_channels = 0;
  int32_t m_rate = 0;
};

// Decodes a whole file: interleaved 16-bit values, channels and rate.
// False for anything the decoder refuses.
bool DecodeOggWhole(const uint8_t* data, size_t size, std::vector<int16_t>* values, int* channels, int32_t* rate);
