// The program's millisecond tick count: the same monotonic clock that times
// the frames and seeds the random generator. Wraps; subtract unsigned.
#pragma once

#include <cstdint>

uint32_t vornTickCount();
