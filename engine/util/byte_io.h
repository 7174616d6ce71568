// Little-endian fields of the binary formats, read and written byte by byte
// so the result is the same on any host, and a bounds-checked cursor for
// walking records whose sizes come from the data.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace vorn {

namespace byte_io_detail {
// The unsigned word of a field's size.
template <class T>
using BitsOf = std::conditional_t<
    sizeof(T) == 1, uint8_t,
    std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
// Integers and IEEE floats of 1, 2, 4 or 8 bytes; bool has values a byte
// from a file need not hold.
template <class T>
constexpr bool kField = std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && sizeof(T) == sizeof(BitsOf<T>);
}  // namespace byte_io_detail

// The field of type T stored at p.
template <class T>
T GetLE(const uint8_t* p) {
  static_assert(byte_io_detail::kField<T>);
  using U = byte_io_detail::BitsOf<T>;
  U u = 0;
  for (size_t i = 0; i < sizeof(T); ++i) u = static_cast<U>(u | static_cast<U>(static_cast<U>(p[i]) << (8 * i)));
  return std::bit_cast<T>(u);
}

template <class T>
void PutLE(uint8_t* p, T v) {
  static_assert(byte_io_detail::kField<T>);
  const auto u = std::bit_cast<byte_io_detail::BitsOf<T>>(v);
  for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

template <class T>
void AppendLE(std::vector<uint8_t>* out, T v) {
  uint8_t bytes[sizeof(T)];
  PutLE(bytes, v);
  out->insert(out->end(), bytes, bytes + sizeof(T));
}

inline uint8_t GetU8(const uint8_t* p) { return p[0]; }
inline uint16_t GetU16(const uint8_t* p) { return GetLE<uint16_t>(p); }
inline uint32_t GetU32(const uint8_t* p) { return GetLE<uint32_t>(p); }
inline int32_t GetI32(const uint8_t* p) { return GetLE<int32_t>(p); }
inline float GetF32(const uint8_t* p) { return GetLE<float>(p); }
inline double GetF64(const uint8_t* p) { return GetLE<double>(p); }

inline void PutU8(uint8_t* p, uint8_t v) { p[0] = v; }
inline void PutU16(uint8_t* p, uint16_t v) { PutLE(p, v); }
inline void PutU32(uint8_t* p, uint32_t v) { PutLE(p, v); }
inline void PutI32(uint8_t* p, int32_t v) { PutLE(p, v); }
inline void PutF32(uint8_t* p, float v) { PutLE(p, v); }
inline void PutF64(uint8_t* p, double v) { PutLE(p, v); }

// A forward window on a byte span. Nothing is ever read outside the span: a
// request for more than remains fails and consumes nothing.
class ByteCursor {
 public:
  ByteCursor(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

  // The next n bytes, or null when fewer remain.
  const uint8_t* Take(size_t n) {
    if (n > m_size - m_pos) return nullptr;
    const uint8_t* p = m_data + m_pos;
    m_pos += n;
    return p;
  }
  // The next field, or false (and *v untouched) when it does not fit.
  template <class T>
  bool Get(T* v) {
    const uint8_t* p = Take(sizeof(T));
    if (!p) return false;
    *v = GetLE<T>(p);
    return true;
  }
  // True when count records of recordSize bytes can still follow.
  bool Fits(uint64_t count, size_t recordSize) const { return count <= Remaining() / recordSize; }
  size_t Remaining() const { return m_size - m_pos; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

}  // namespace vorn
