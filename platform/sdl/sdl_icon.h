// The program's icons, by icon id.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::sdl {

// The image of an icon id as 32-bit ARGB pixels, rows top first; false when
// the id has no image.
bool IconImage(int iconId, int* width, int* height, std::vector<uint32_t>* argb);

}  // namespace platform::sdl
