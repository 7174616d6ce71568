#include "engine/sound/ogg_decoder.h"

#include <climits>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace {

// A whole-decoded sample never grows past this (about six minutes of 44.1 kHz
// stereo); a damaged length field cannot make it allocate without bound.
constexpr size_t kMaxWholeValues = size_t{1} << 25;
constexpr int kChunkValues = 8192;

}  // namespace

vornOggDecoder::~vornOggDecoder() { Close(); }

bool vornOggDecoder::Open(const uint8_t* data, size_t size) {
  Close();
  if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
  if (!v) return false;
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels < 1 || info.channels > 2) {
    stb_vorbis_close(v);
    return false;
  }
  m_vorbis = v;
  m_channels = info.channels;
  m_rate = static_cast<int32_t>(info.sample_rate);
  return true;
}

void vornOggDecoder::Close() {
  if (m_vorbis) stb_vorbis_close(m_vorbis);
  m_vorbis = nullptr;
  m_channels = 0;
  m_rate = 0;
}

int vornOggDecoder::Read(int16_t* out, int maxValues) {
  if (!m_vorbis || maxValues < m_channels) return 0;
  return stb_vorbis_get_samples_short_interleaved(m_vorbis, m_channels, out, maxValues);
}

uint32_t vornOggDecoder::LengthInSamples() {
  return m_vorbis ? stb_vorbis_stream_length_in_samples(m_vorbis) : 0;
}

void vornOggDecoder::Rewind() {
  if (m_vorbis) stb_vorbis_seek_start(m_vorbis);
}

bool DecodeOggWhole(const uint8_t* data, size_t size, std::vector<int16_t>* values, int* channels, int32_t* rate) {
  vornOggDecoder dec;
  if (!dec.Open(data, size)) return false;
  const int ch = dec.Channels();
  // The stated length only sizes the first allocation; what the decoder
  // really gives decides how much is kept.
  size_t expected = static_cast<size_t>(dec.LengthInSamples()) * static_cast<size_t>(ch);
  if (expected > kMaxWholeValues) expected = kMaxWholeValues;
  values->clear();
  values->reserve(expected);
  int16_t chunk[kChunkValues];
  for (;;) {
    const int n = dec.Read(chunk, kChunkValues - kChunkValues % ch);
    if (n < 1) break;
    const size_t got = static_cast<size_t>(n) * static_cast<size_t>(ch);
    if (values->size() + got > kMaxWholeValues) break;
    values->insert(values->end(), chunk, chunk + got);
  }
  *channels = ch;
  *rate = dec.Rate();
  return true;
}
