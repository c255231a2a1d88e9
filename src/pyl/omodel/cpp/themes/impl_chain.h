// The chain behind the route and trailer lists: nodes linked through their
// own m_next, one reference held per linked node; added items are copies.
// An iterator holds the list and its current node, so it walks on from
// where it stands whatever is inserted in front of it.
#pragma once

#include "frame/impl_shareable.h"

template <class Node>
class VelaImplChain : public VelaImplShareable {
 public:
  VelaImplChain() = default;
  VelaImplChain(const VelaImplChain&) = delete;
  VelaImplChain& operator=(const VelaImplChain&) = delete;
  ~VelaImplChain() override { clear(); }

  Node* first() const { return m_first; }
  // Links node (its reference taken over) at position index; false, and
  // the node released, when that position does not exist.
  bool link(Node* node, unsigned int index) {
    if (!node) return false;
    Node** at = &m_first;
    for (unsigned int i = 0; i < index; ++i) {
      if (!*at) {
        node->releaseInstance();
        return false;
      }
      at = &(*at)->m_next;
    }
    node->m_next = *at;
    *at = node;
    return true;
  }
  void append(Node* node) { link(node, count()); }
  bool add(const Node& item) { return link(item.copy(), count()); }
  bool insert(const Node& item, unsigned int index) {
    return index <= count() && link(item.copy(), index);
  }
  bool remove(const Node* node) {
    for (Node** at = &m_first; *at; at = &(*at)->m_next)
      if (*at == node) return unlink(at);
    return false;
  }
  bool remove(unsigned int index) {
    Node** at = &m_first;
    for (unsigned int i = 0; *at && i < index; ++i) at = &(*at)->m_next;
    return *at && unlink(at);
  }
  Node* at(unsigned int index) const {
    Node* node = m_first;
    for (unsigned int i = 0; node && i < index; ++i) node = node->m_next;
    return node;
  }
  void clear() {
    while (m_first) unlink(&m_first);
  }
  unsigned int count() const {
    unsigned int n = 0;
    for (const Node* node = m_first; node; node = node->m_next) ++n;
    return n;
  }
  // Deep copies of other's nodes, appended in order.
  void copyFrom(const VelaImplChain& other) {
    Node** end = &m_first;
    while (*end) end = &(*end)->m_next;
    for (const Node* node = other.m_first; node; node = node->m_next) {
      Node* copy = node->copy();
      if (!copy) return;
      *end = copy;
      end = &copy->m_next;
    }
  }

 private:
  // A removed node is unlinked before it goes, so a handle still on it
  // holds a node of no list.
  bool unlink(Node** at) {
    Node* node = *at;
    *at = node->m_next;
    node->m_next = nullptr;
    node->releaseInstance();
    return true;
  }

  Node* m_first = nullptr;
};

template <class Node>
class VelaImplChainIterator {
 public:
  explicit VelaImplChainIterator(VelaImplChain<Node>* list)
      : m_list(list), m_current(list ? list->first() : nullptr) {
    VelaImplShareable::lock(m_list);
    VelaImplShareable::lock(m_current);
  }
  VelaImplChainIterator(const VelaImplChainIterator& other)
      : m_list(other.m_list), m_current(other.m_current) {
    VelaImplShareable::lock(m_list);
    VelaImplShareable::lock(m_current);
  }
  VelaImplChainIterator& operator=(const VelaImplChainIterator& other) {
    shareImpl(m_list, other.m_list);
    shareImpl(m_current, other.m_current);
    return *this;
  }
  ~VelaImplChainIterator() {
    VelaImplShareable::release(m_current);
    VelaImplShareable::release(m_list);
  }

  // The node stepped over, with a reference for the caller; null at the end.
  Node* next() {
    Node* left = m_current;
    if (!left) return nullptr;
    m_current = left->m_next;
    VelaImplShareable::lock(m_current);
    return left;
  }

 private:
  VelaImplChain<Node>* m_list;
  Node* m_current;
};
