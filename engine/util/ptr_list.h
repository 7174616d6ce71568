// A doubly linked list of pointers with one iteration cursor.
//
//   list.SeekHead();
//   while (void* item = list.Next()) { ... }
//
// Next() hands out the cursor's item and moves the cursor on before the
// caller sees the item, so the caller may remove that item. Removing the
// node the cursor stands on moves the cursor on in the direction of the
// last Next() or Prev(), so a walk also survives the removal of the item it
// would reach next.
#pragma once

class vornPtrList {
 public:
  using Deleter = void (*)(void*);

  // With a deleter the list owns its items and deletes them with it.
  explicit vornPtrList(Deleter deleter = nullptr) : m_deleter(deleter) {}
  ~vornPtrList() { Clear(); }
  vornPtrList(const vornPtrList&) = delete;
  vornPtrList& operator=(const vornPtrList&) = delete;

  bool OwnsItems() const { return m_deleter != nullptr; }
  bool IsEmpty() const { return m_head == nullptr; }

  // Frees every node (and owned item); head, tail and cursor become null.
  void Clear();
  void PushFront(void* item);
  void PushBack(void* item);
  // Unlinks the first node from the head that holds item; nothing when none.
  void Remove(void* item);
  void SeekHead();
  void SeekTail();
  // The cursor's item, moving the cursor toward the tail (Next) or the head
  // (Prev); null when the cursor is null.
  void* Next();
  void* Prev();

 private:
  struct Node {
    void* item;
    Node* prev;
    Node* next;
  };
  void Unlink(Node* node);

  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  Node* m_cursor = nullptr;
  bool m_forward = true;  // direction of the last cursor move
  Deleter m_deleter;
};

// The deleter of an owning list of T.
template <class T>
void vornDeleteItem(void* item) {
  delete static_cast<T*>(item);
}
