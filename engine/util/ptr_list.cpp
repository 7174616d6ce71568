/*
 * Nodes are linked both ways, with a null prev at the head and a null next at the tail, so each
 * insertion or unlinking repairs either a neighbour or the matching end pointer. Neither push
 * touches the cursor: a walk that has run out stays finished, even after a PushBack, until
 * SeekHead or SeekTail is called.
 */
#include "engine/util/ptr_list.h"

void vornPtrList::Clear() {
  Node* node = m_head;
  // Nulled before any deleter runs, so a deleter that looks at this list finds it empty, not half
  // freed.
  m_head = m_tail = m_cursor = nullptr;
  while (node) {
    Node* next = node->next;
    if (m_deleter) m_deleter(node->item);
    delete node;
    node = next;
  }
}

void vornPtrList::PushFront(void* item) {
  Node* node = new Node{item, nullptr, m_head};
  if (m_head) {
    m_head->prev = node;
  } else {
    m_tail = node;
  }
  m_head = node;
}

void vornPtrList::PushBack(void* item) {
  Node* node = new Node{item, m_tail, nullptr};
  if (m_tail) {
    m_tail->next = node;
  } else {
    m_head = node;
  }
  m_tail = node;
}

void vornPtrList::Unlink(Node* node) {
  if (m_cursor == node) m_cursor = m_forward ? node->next : node->prev;
  if (node->prev) {
    node->prev->next = node->next;
  } else {
    m_head = node->next;
  }
  if (node->next) {
    node->next->prev = node->prev;
  } else {
    m_tail = node->prev;
  }
}

void vornPtrList::Remove(void* item) {
  for (Node* node = m_head; node; node = node->next) {
    if (node->item != item) continue;
    // Unlinking needs the node's links, so it comes before the delete.
    Unlink(node);
    if (m_deleter) m_deleter(node->item);
    delete node;
    return;
  }
}

void vornPtrList::SeekHead() {
  m_cursor = m_head;
  m_forward = true;
}

void vornPtrList::SeekTail() {
  m_cursor = m_tail;
  m_forward = false;
}

void* vornPtrList::Next() {
  if (!m_cursor) return nullptr;
  void* item = m_cursor->item;
  m_cursor = m_cursor->next;
  m_forward = true;
  return item;
}

void* vornPtrList::Prev() {
  if (!m_cursor) return nullptr;
  void* item = m_cursor->item;
  m_cursor = m_cursor->prev;
  m_forward = false;
  return item;
}
