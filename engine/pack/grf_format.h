// The archive format: field layout, the directory scramble and the names.
// The reader (GrfFileSystem) and the writer (GrfWriter) both build on these
// definitions, so the two cannot drift apart.
//
// All integers are unsigned 32-bit little-endian.
//   header, 128 bytes: [0] any value (written 0); [4] method of every packed
//     entry (GrfMethod); [8] count of directory entries; [12..127] reserved (0).
//   directory at 128: count entries of 16 bytes, each scrambled (below).
//   data: each entry's bytes at the absolute offset its entry gives; size bytes
//     when stored, packed-size bytes compressed with the archive's method.
//
// The directory scramble. An entry {hash, offset, size, packed} is stored as
//   { GrfScrambleHash(hash), offset ^ hash, size ^ hash, packed ? packed ^ hash : 0 }
// where GrfScrambleHash(h) = rotl32(h ^ 0x6D2B79F5, 11) * 0x9E3779B1 (mod 2^32).
// Multiplying by an odd constant and rotating are both invertible, so
// GrfUnscrambleHash recovers the hash, then the hash the other fields. A
// packed size of 0 means "stored"; a writer therefore stores plain any entry
// whose packed size would equal its hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/util/byte_io.h"

enum GrfMethod : uint32_t {
  kGrfZlib = 0,   // zlib stream (compress2 / uncompress)
  kGrfUcl = 1,    // UCL NRV2B
  kGrfBzip2 = 2,  // bzip2 stream
};

inline constexpr size_t kGrfHeaderSize = 128;
inline constexpr size_t kGrfHeaderMethodAt = 4;
inline constexpr size_t kGrfHeaderCountAt = 8;
inline constexpr size_t kGrfEntrySize = 16;
inline constexpr size_t kGrfEntryHashAt = 0;
inline constexpr size_t kGrfEntryOffsetAt = 4;
inline constexpr size_t kGrfEntrySizeAt = 8;
inline constexpr size_t kGrfEntryPackedAt = 12;
// Room the reader allocates past an entry's size; a packed entry may decode
// into it, and a packed size larger than size + this is refused.
inline constexpr uint32_t kGrfSpare = 1024;
// Largest entry the reader accepts and the writer writes (the game's largest
// files are a few megabytes); bounds what a damaged size can make us allocate.
inline constexpr uint32_t kGrfMaxEntrySize = 64u << 20;

struct GrfEntry {
  uint32_t nameHash = 0;
  uint32_t offset = 0;
  uint32_t size = 0;
  uint32_t packedSize = 0;  // 0: stored unpacked
};

// Every field of the format is one of the engine's little-endian words.
inline constexpr auto& GrfLoad32 = vorn::GetU32;
inline constexpr auto& GrfStore32 = vorn::PutU32;

namespace grf_detail {
inline constexpr uint32_t kScrambleXor = 0x6D2B79F5u;
inline constexpr uint32_t kScrambleMul = 0x9E3779B1u;
inline constexpr int kScrambleRot = 11;
constexpr uint32_t InverseOdd(uint32_t a) {
  uint32_t x = a;  // Newton's iteration doubles the correct low bits each step
  for (int i = 0; i < 5; ++i) x *= 2u - a * x;
  return x;
}
inline constexpr uint32_t kScrambleMulInverse = InverseOdd(kScrambleMul);
static_assert(kScrambleMul * kScrambleMulInverse == 1u);
}  // namespace grf_detail

constexpr uint32_t GrfScrambleHash(uint32_t hash) {
  const uint32_t x = hash ^ grf_detail::kScrambleXor;
  const uint32_t r = (x << grf_detail::kScrambleRot) | (x >> (32 - grf_detail::kScrambleRot));
  return r * grf_detail::kScrambleMul;
}

constexpr uint32_t GrfUnscrambleHash(uint32_t stored) {
  const uint32_t r = stored * grf_detail::kScrambleMulInverse;
  const uint32_t x = (r >> grf_detail::kScrambleRot) | (r << (32 - grf_detail::kScrambleRot));
  return x ^ grf_detail::kScrambleXor;
}

// One directory entry to and from its 16 stored bytes.
inline void GrfEncodeEntry(const GrfEntry& e, unsigned char* out) {
  GrfStore32(out + kGrfEntryHashAt, GrfScrambleHash(e.nameHash));
  GrfStore32(out + kGrfEntryOffsetAt, e.offset ^ e.nameHash);
  GrfStore32(out + kGrfEntrySizeAt, e.size ^ e.nameHash);
  GrfStore32(out + kGrfEntryPackedAt, e.packedSize ? e.packedSize ^ e.nameHash : 0);
}

inline GrfEntry GrfDecodeEntry(const unsigned char* in) {
  GrfEntry e;
  e.nameHash = GrfUnscrambleHash(GrfLoad32(in + kGrfEntryHashAt));
  e.offset = GrfLoad32(in + kGrfEntryOffsetAt) ^ e.nameHash;
  e.size = GrfLoad32(in + kGrfEntrySizeAt) ^ e.nameHash;
  const uint32_t packed = GrfLoad32(in + kGrfEntryPackedAt);
  e.packedSize = packed ? packed ^ e.nameHash : 0;
  return e;
}

// The form in which names are hashed: ASCII lower-case, every '/' turned
// into '\' (the separator the game writes), so an archive answers the same
// names a folder does.
std::string GrfCanonicalName(const char* name);
