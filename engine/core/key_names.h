// Display names of the virtual-key codes 0..255 ("?" for unnamed codes).
#pragma once

#include <array>

extern const std::array<const char*, 256> g_keyNames;
