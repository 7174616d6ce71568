// ".psi" parameter blocks: any buffer reads without going past its end, and a
// block read writes back to the same 128 bytes, the sprite slot and padding aside.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/particles/particle_params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vornParticleParams params;
  if (!ReadParticleParams(data, size, &params)) return 0;
  std::vector<uint8_t> out;
  WriteParticleParams(params, &out);
  if (out.size() != kParticleParamsSize) __builtin_trap();
  if (std::memcmp(out.data() + 4, data + 4, 25) != 0 || std::memcmp(out.data() + 32, data + 32, 96) != 0) {
    __builtin_trap();
  }
  return 0;
}
