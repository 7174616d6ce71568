// Fuzzes the credits reader: any text gives rows of kind 0 or 1 whose texts
// are terminated within their field.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/screens/about_help.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vornOwnedArray<AboutRow> rows;
  const int length = size > 1 << 20 ? 1 << 20 : static_cast<int>(size);
  ReadAboutRows("about.txt", reinterpret_cast<const char*>(data), length, rows);
  for (int i = 0; i < rows.Count(); ++i) {
    const AboutRow& r = rows.Items()[i];
    if (r.kind > 1) std::abort();
    if (std::memchr(r.text, '\0', sizeof r.text) == nullptr) std::abort();
  }
  if (rows.Count() > length) std::abort();  // every row takes at least one byte
  return 0;
}
