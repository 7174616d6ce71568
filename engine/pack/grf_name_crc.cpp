// GrfNameCrc and the canonical form of archive names.
#include "engine/pack/grf_name_crc.h"

#include "engine/pack/grf_format.h"
#include "engine/pack/pack_paths.h"

// Takes one table step per byte, starting from all ones and with no final inversion, so an empty
// name gives 0xFFFFFFFF. name must not be null.
uint32_t GrfNameCrc(const char* name) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    crc = g_grfCrcTable[(crc ^ *p) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

std::string GrfCanonicalName(const char* name) {
  std::string out = name ? name : "";
  for (char& c : out) c = c == '/' ? '\\' : AsciiLower(c);
  return out;
}
