// Resource texts used as one-integer formats (the Top10 note): whatever the
// text holds, the result stays inside its buffer and terminated.
#include <cstdint>
#include <cstring>
#include <string>

#include "game/panels/level_win.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);  // cut at the first NUL, as a resource text is
  for (int room : {1, 7, 64, 1024}) {
    char out[1024 + 8];
    std::memset(out, 0x55, sizeof out);
    FormatOneInt(out, room, text.c_str(), -2147483647 - 1);
    if (std::memchr(out, 0, static_cast<size_t>(room)) == nullptr) __builtin_trap();
    if (out[room] != 0x55) __builtin_trap();
  }
  return 0;
}
