// Resource scripts: any text must parse without reading outside the buffer
// or running away, and every declared text must stay a terminated string.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/res/res_mgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<char> text(data, data + size);  // exact size: reads past it are caught
  vornResMgr mgr;
  mgr.LoadScriptText("fuzz.vrc", text.data(), static_cast<int>(text.size()));
  for (int i = 0; i < mgr.EntryCount(); ++i) {
    const RES_ITEM* e = mgr.Entry(i);
    if (std::memchr(e->name, 0, sizeof e->name) == nullptr) std::abort();
    if (e->kind == RES_KIND_TEXT && std::strlen(mgr.GetText(e->name)) >= RES_TEXT::kSize) std::abort();
  }
  mgr.FreeGroup(-1, true);
  return 0;
}
