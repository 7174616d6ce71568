// Little-endian field reads and writes shared by the particle file formats.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/particles/file_reader.h"

static_assert(std::endian::native == std::endian::little, "the particle formats are read on little-endian hosts");

// Reads one little-endian field; bytes past the end of the file leave the
// field's bytes as they were.
template <class T>
void ReadField(vornFileReader& reader, T& field) {
  static_assert(std::is_trivially_copyable_v<T>);
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &field, sizeof(T));
  reader.Read(bytes, sizeof(T));
  std::memcpy(&field, bytes, sizeof(T));
}

template <class T>
void WriteField(std::vector<uint8_t>* out, const T& field) {
  static_assert(std::is_trivially_copyable_v<T>);
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &field, sizeof(T));
  out->insert(out->end(), bytes, bytes + sizeof(T));
}

// Reads a little-endian field at a fixed offset of a block that may be short.
template <class T>
bool GetAt(const uint8_t* data, size_t size, size_t offset, T* field) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (offset > size || size - offset < sizeof(T)) return false;
  std::memcpy(field, data + offset, sizeof(T));
  return true;
}

template <class T>
void PutAt(uint8_t* data, size_t size, size_t offset, const T& field) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (offset > size || size - offset < sizeof(T)) return;
  std::memcpy(data + offset, &field, sizeof(T));
}
