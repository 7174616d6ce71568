// vornArray: the engine's growable array of plain records.
//
// Elements are moved by copying bytes and new room is zero-filled, so T must
// be trivially copyable. The array itself is trivially copyable too, and an
// all-zero vornArray is a valid empty one: records that hold arrays (model
// bones, for instance) can live inside another vornArray. Storage is freed
// only by Free(); vornOwnedArray frees it when it goes out of scope.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

// Replaces *items (capacity elements of elemSize bytes, the first count in
// use) with zeroed storage for newCapacity elements holding the same first
// count elements. Throws std::bad_alloc when the storage cannot be had.
void* vornArrayRealloc(void* items, int count, int newCapacity, std::size_t elemSize);

template <typename T>
class vornArray {
  static_assert(std::is_trivially_copyable_v<T>, "vornArray holds plain records only");

 public:
  vornArray() = default;
  explicit vornArray(int n) { Init(n); }

  // Empty; then room for n elements (n + 32) when n is not 0.
  void Init(int n) {
    m_items = nullptr;
    m_capacity = 0;
    m_count = 0;
    if (n != 0) Reserve(n);
  }

  // Grows to n + 32 elements when n >= capacity; never shrinks.
  void Reserve(int n) {
    if (n < m_capacity) return;
    m_items = static_cast<T*>(vornArrayRealloc(m_items, m_count, n, sizeof(T)));
    m_capacity = n + 32;
  }

  // The address of element i; the array grows to hold it and counts at least
  // i + 1 elements (the skipped ones read as zero). Null for a negative index.
  T* At(int i) {
    if (i < 0) return nullptr;
    if (m_capacity < i + 1) Reserve(i + 1);
    if (i >= m_count) m_count = i + 1;
    return &m_items[i];
  }

  T PushBack(const T& value) {
    const T copy = value;  // value may live inside the storage that Reserve replaces
    Reserve(m_count + 1);
    m_items[m_count] = copy;
    ++m_count;
    return copy;
  }

  // Takes element i out, moving the later ones down; a zero T for an index out
  // of range. The vacated slot is zeroed, so room past the count stays zero.
  T RemoveAt(int i) {
    if (i < 0 || i >= m_count) return T{};
    T taken = m_items[i];
    std::memmove(static_cast<void*>(&m_items[i]), static_cast<const void*>(&m_items[i + 1]),
                 sizeof(T) * static_cast<std::size_t>(m_count - i - 1));
    --m_count;
    std::memset(static_cast<void*>(&m_items[m_count]), 0, sizeof(T));
    return taken;
  }

  // Count 0; the storage stays (zeroed, so later At calls see zero elements).
  void Clear() {
    if (m_count > 0) std::memset(static_cast<void*>(m_items), 0, sizeof(T) * static_cast<std::size_t>(m_count));
    m_count = 0;
  }

  int Count() const { return m_count; }
  int Capacity() const { return m_capacity; }
  T* Items() { return m_items; }
  const T* Items() const { return m_items; }

  // Element i of those in use; no growth, no check.
  T& operator[](int i) { return m_items[i]; }
  const T& operator[](int i) const { return m_items[i]; }

  // Frees the storage (not what the elements point to); the array is empty.
  void Free() {
    ::operator delete(static_cast<void*>(m_items));
    m_items = nullptr;
    m_capacity = 0;
    m_count = 0;
  }

 private:
  T* m_items = nullptr;
  int m_capacity = 0;
  int m_count = 0;
};

// A vornArray that frees its storage when it goes out of scope. Not copyable;
// for arrays that are not themselves elements of records.
template <typename T>
class vornOwnedArray : public vornArray<T> {
 public:
  explicit vornOwnedArray(int n = 0) : vornArray<T>(n) {}
  ~vornOwnedArray() { this->Free(); }
  vornOwnedArray(const vornOwnedArray&) = delete;
  vornOwnedArray& operator=(const vornOwnedArray&) = delete;
};
