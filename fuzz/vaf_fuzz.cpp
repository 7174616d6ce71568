// VAF animation scripts: any text must parse without reading outside the
// buffer, and every frame the file can name must resolve to a record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/draw/anim_vaf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // An exact-size copy, so a read past the end is caught.
  std::vector<char> text(data, data + size);
  vornVafScript script;
  ParseVafScript(text.data(), static_cast<int>(text.size()), &script);
  vornOwnedArray<vornVAFFrame> records;
  for (const vornVAFFrame& f : script.records) records.PushBack(f);
  const int frames = script.frames < 1 ? 1 : script.frames;
  volatile float sink = 0;
  for (int n = -2; n < 64; ++n) sink = sink + VafFrameAt(records, vornWrapFrame(n, frames)).w;
  return 0;
}
