// The byte-level storage of vornArray, shared by every element type.
#include "engine/util/vorn_array.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>

void* vornArrayRealloc(void* items, int count, int newCapacity, std::size_t elemSize) {
  // Capacity is the request plus 32; refuse what would not fit in an int or
  // in memory rather than wrap.
  if (newCapacity < 0 || newCapacity > INT_MAX - 32) throw std::bad_alloc();
  const std::size_t elems = static_cast<std::size_t>(newCapacity) + 32;
  if (elemSize != 0 && elems > SIZE_MAX / elemSize) throw std::bad_alloc();
  void* fresh = ::operator new(elems * elemSize);
  std::memset(fresh, 0, elems * elemSize);
  if (items && count > 0) std::memcpy(fresh, items, static_cast<std::size_t>(count) * elemSize);
  ::operator delete(items);
  return fresh;
}
