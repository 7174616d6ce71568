// Fuzzes the script tokenizer over any text, with every conversion on every
// token. The input sits in a buffer of exactly its size, so any read past
// the end is caught; the buffer must come back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/script/vorn_tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::unique_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
  if (size) std::memcpy(buffer.get(), data, size);
  vornTokenizer t("fuzz", buffer.get(), static_cast<int>(size));
  size_t tokens = 0;
  volatile float sink = 0.0f;
  for (;;) {
    const int kind = t.NextToken();
    if (t.TextLength() < 0 || t.TextLength() > vornTokenizer::kMaxText) std::abort();
    if (std::strlen(t.Text()) != static_cast<size_t>(t.TextLength())) std::abort();
    if (t.Position() < 0 || static_cast<size_t>(t.Position()) > size) std::abort();
    sink = sink + t.TokenAsFloat() + static_cast<float>(t.TokenAsHex() & 0xFF) + (t.TokenAsBool() ? 1.0f : 0.0f);
    if (kind == VORN_TOK_END) break;
    if (++tokens > size) std::abort();  // every token takes at least one byte
    if ((tokens & 7) == 0) {
      // A pushed-back token reads the same again.
      const int again = (t.UngetToken(), t.NextToken());
      if (again != kind) std::abort();
    }
  }
  if (size && std::memcmp(buffer.get(), data, size) != 0) std::abort();
  return 0;
}
