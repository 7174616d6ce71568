#include "engine/sound/ogg_decoder.h"

#include <climits>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/util/byte_io.h"

namespace {

// A whole-decoded sample never grows past this (about six minutes of 44.1 kHz
// stereo); a damaged length field cannot make it allocate without bound.
constexpr size_t kMaxWholeValues = size_t{1} << 25;
constexpr size_t kMaxReservedValues = size_t{1} << 20;
constexpr int kChunkValues = 8192;

constexpr size_t kPageHeader = 27;

// Reads one page header at pos: its segment table and where its data starts.
bool ReadPage(const uint8_t* data, size_t size, size_t pos, const uint8_t** table, int* count, size_t* body) {
  if (pos > size || size - pos < kPageHeader || std::memcmp(data + pos, "OggS", 4) != 0) return false;
  *count = data[pos + 26];
  *table = data + pos + kPageHeader;
  *body = pos + kPageHeader + static_cast<size_t>(*count);
  return *body <= size;
}

// The decoder trusts the lengths in the comment header: a vendor or comment
// length past the packet, or a count it cannot hold, makes it allocate what
// it then writes outside of or frees uninitialised. Those headers are
// refused here, before the decoder sees them. The pages are walked the way
// the decoder walks them: the identification packet alone on the first page
// (one segment of 30 bytes), then the comment packet from the next page on.
bool CommentHeaderFits(const uint8_t* data, size_t size) {
  const uint8_t* table = nullptr;
  int count = 0;
  size_t body = 0;
  if (!ReadPage(data, size, 0, &table, &count, &body) || count != 1 || table[0] != 30) return false;
  size_t pos = body + 30;
  std::vector<uint8_t> packet;
  bool first = true;
  for (;;) {
    if (!ReadPage(data, size, pos, &table, &count, &body)) return false;
    if (!first && !(data[pos + 5] & 1)) return false;  // a packet goes on only on a continued page
    first = false;
    pos = body;
    bool ended = false;
    for (int i = 0; i < count && !ended; ++i) {
      const size_t len = table[i];
      if (len > size - pos) return false;
      packet.insert(packet.end(), data + pos, data + pos + len);
      pos += len;
      ended = len < 255;
    }
    if (ended) break;
    // An unfinished packet uses up its page; the rest of a page the decoder
    // never reads past a finished one.
  }
  if (packet.size() < 7 || packet[0] != 3 || std::memcmp(&packet[1], "vorbis", 6) != 0) return false;
  vorn::ByteCursor c(packet.data(), packet.size());
  c.Take(7);
  uint32_t vendor = 0;
  uint32_t comments = 0;
  if (!c.Get(&vendor) || !c.Take(vendor) || !c.Get(&comments) || !c.Fits(comments, 4)) return false;
  for (uint32_t i = 0; i < comments; ++i) {
    uint32_t len = 0;
    if (!c.Get(&len) || !c.Take(len)) return false;
  }
  return true;
}

}  // namespace

vornOggDecoder::~vornOggDecoder() { Close(); }

bool vornOggDecoder::Open(const uint8_t* data, size_t size) {
  Close();
  if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
  if (!CommentHeaderFits(data, size)) return false;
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
  // The stated length only hints at the first allocation; what the decoder
  // really gives decides how much is kept.
  size_t expected = static_cast<size_t>(dec.LengthInSamples()) * static_cast<size_t>(ch);
  if (expected > kMaxReservedValues) expected = kMaxReservedValues;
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
