// Whole-file reader over a pack file: reads go forward from the start and copy
// only what the file holds, so a cut-short file leaves later fields alone.
#pragma once

#include <cstdint>

#include "engine/core/c_vorn.h"
#include "engine/util/byte_io.h"

class vornFileReader : public vornBasic {
 public:
  explicit vornFileReader(const char* name = nullptr);
  ~vornFileReader() override;
  vornFileReader(const vornFileReader&) = delete;
  vornFileReader& operator=(const vornFileReader&) = delete;

  // Gives back the buffer held, then reads the named file whole (none for a
  // null name). True when a buffer is held.
  bool Open(const char* name);
  // Reads from memory the caller keeps (never given back through the packs).
  void OpenMemory(const void* data, uint32_t size);

  // Adds n to the position and copies the bytes of the request that lie
  // within the file; returns how many were copied.
  uint32_t Read(void* dest, uint32_t n);
  // Passes over n bytes as Read would, copying nothing.
  void Skip(uint32_t n);
  // Reads one little-endian field; those of its bytes that lie past the end
  // of the file keep what the field held.
  template <class T>
  void ReadField(T& field) {
    uint8_t bytes[sizeof(T)];
    vorn::PutLE(bytes, field);
    Read(bytes, sizeof(T));
    field = vorn::GetLE<T>(bytes);
  }

  bool IsOpen() const { return m_buffer != nullptr; }
  uint32_t Size() const { return m_size; }
  uint32_t Position() const { return m_position; }
  bool PastEnd() const { return m_position > m_size; }

 private:
  void Close();

  const char* m_cursor = nullptr;
  const char* m_buffer = nullptr;
  uint32_t m_size = 0;
  uint32_t m_position = 0;
  bool m_ownsBuffer = false;
};
