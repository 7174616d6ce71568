// Ogg Vorbis decoding over arbitrary bytes: the samples' whole-file decode
// and the streams' buffer-by-buffer decode with a rewind, as a loop does.
#include <cstdint>
#include <vector>

#include "engine/sound/ogg_decoder.h"

// The system's stb_vorbis asks malloc for whatever a header's length field
// says and checks for null, which is the answer it must get here; on some
// refused headers it leaks the comments it had read so far.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libstb.so"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::vector<int16_t> values;
  int channels = 0;
  int32_t rate = 0;
  if (DecodeOggWhole(data, size, &values, &channels, &rate)) {
    if (channels < 1 || channels > 2 || values.size() % static_cast<size_t>(channels) != 0) __builtin_trap();
  }
  vornOggDecoder dec;
  if (!dec.Open(data, size)) return 0;
  int16_t buffer[8192];
  size_t total = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 64; ++i) {
      const int n = dec.Read(buffer, 8192 - 8192 % dec.Channels());
      if (n < 0 || n * dec.Channels() > 8192) __builtin_trap();
      if (n == 0) break;
      total += static_cast<size_t>(n);
    }
    dec.Rewind();
  }
  (void)total;
  return 0;
}
