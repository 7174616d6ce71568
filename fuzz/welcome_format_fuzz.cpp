// The main menu's welcome text used as a format with the player's name:
// whatever the text and the name hold, the result stays inside its buffer
// and terminated.
#include <cstdint>
#include <cstring>
#include <string>

#include "game/screens/main_menu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string all(reinterpret_cast<const char*>(data), size);
  // The first line is the name (at most 63 characters in a profile), the
  // rest the text; both cut at the first NUL, as a resource text is.
  const size_t cut = all.find('\n');
  const std::string name = all.substr(0, cut == std::string::npos ? 0 : std::min<size_t>(cut, 63));
  const std::string text = cut == std::string::npos ? all : all.substr(cut + 1);
  for (int room : {1, 16, cMainMenu::kTextSize}) {
    char out[cMainMenu::kTextSize + 8];
    std::memset(out, 0x55, sizeof out);
    FormatWelcome(out, room, text.c_str(), name.c_str());
    if (std::memchr(out, 0, static_cast<size_t>(room)) == nullptr) __builtin_trap();
    if (out[room] != 0x55) __builtin_trap();
  }
  return 0;
}
