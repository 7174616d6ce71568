/*
 * Holds a pack file whole in memory and hands it out from front to back. A buffer read through the
 * engine is owned and goes back through FreePackFile, while memory passed in by a caller is
 * borrowed and just forgotten. Both kinds then share one position and the one bounds check in
 * Read.
 */
#include "engine/particles/file_reader.h"

#include <cstring>

#include "engine/core/diag_log.h"
#include "engine/util/engine_override.h"

vornFileReader::vornFileReader(const char* name) {
  vornApplyEngineOverride(m_engine);
  Open(name);
}

// The buffer goes back with the reader even when its user forgot to.
vornFileReader::~vornFileReader() { Close(); }

void vornFileReader::Close() {
  if (m_buffer && m_ownsBuffer && m_engine) m_engine->FreePackFile(const_cast<char*>(m_buffer));
  m_buffer = nullptr;
  m_cursor = nullptr;
  m_size = 0;
  m_ownsBuffer = false;
}

bool vornFileReader::Open(const char* name) {
  Close();
  m_position = 0;
  if (name && m_engine) {
    int size = 0;
    char* data = m_engine->ReadPackFile(name, &size);
    if (data) {
      m_buffer = data;
      m_cursor = data;
      m_size = size > 0 ? static_cast<uint32_t>(size) : 0;
      m_ownsBuffer = true;
    } else {
      vorn::DiagLog("particles: \"%s\" is in no pack", name);
    }
  }
  return m_buffer != nullptr;
}

void vornFileReader::OpenMemory(const void* data, uint32_t size) {
  Close();
  m_position = 0;
  if (!data) return;
  m_buffer = static_cast<const char*>(data);
  m_cursor = m_buffer;
  m_size = size;
}

uint32_t vornFileReader::Read(void* dest, uint32_t n) {
  const uint32_t start = m_position;
  // The position keeps counting past the end but never wraps.
  m_position = n > UINT32_MAX - m_position ? UINT32_MAX : m_position + n;
  // A request that runs over copies what is left, yet the position has moved by the full amount:
  // at position 8 of 10 bytes, asking for 4 copies 2 and leaves 12.
  if (!m_buffer || start >= m_size) return 0;
  const uint32_t left = m_size - start;
  const uint32_t copied = n < left ? n : left;
  if (dest && copied) std::memcpy(dest, m_cursor, copied);
  m_cursor += copied;
  return copied;
}

void vornFileReader::Skip(uint32_t n) { Read(nullptr, n); }
