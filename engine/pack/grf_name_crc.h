// GrfNameCrc: the archive's lookup key of a file name.
#pragma once

#include <array>
#include <cstdint>

namespace grf_detail {
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
}  // namespace grf_detail

// The standard table of the reflected CRC-32, polynomial 0xEDB88320.
inline constexpr std::array<uint32_t, 256> g_grfCrcTable = grf_detail::MakeCrcTable();
static_assert(g_grfCrcTable[1] == 0x77073096u && g_grfCrcTable[255] == 0x2D02EF8Du);

// CRC-32 of the name's bytes with the register started at 0xFFFFFFFF and no
// final inversion: the complement of zlib's crc32 of the same bytes. The name
// is hashed exactly as given (see GrfCanonicalName for the form archives use).
uint32_t GrfNameCrc(const char* name);
