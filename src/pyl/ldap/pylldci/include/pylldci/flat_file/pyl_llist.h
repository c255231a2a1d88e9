// pylLList: a singly linked list of untyped item pointers. The list owns its
// nodes, never its items. pylLListIterator reads it; pylSpliceLListIterator
// edits it while walking.
#pragma once

#include <cstdint>

#include "pylldci_export.h"

struct pylLListNode {
  void* item;
  pylLListNode* next;
};

class PYLLDCI_EXPORT pylLList {
 public:
  pylLList() = default;
  pylLList(const pylLList& other);  // new nodes, same items
  pylLList& operator=(const pylLList& other);
  virtual ~pylLList();

  int32_t count() const { return count_; }
  // Adds at the tail; the new count (unchanged when no node could be made).
  int32_t append(void* item);
  pylLList& prepend(void* item);
  void* removeFirst();
  void* removeLast();
  bool takeFirst(void*& item);
  bool takeLast(void*& item);
  // The item at 0 .. count - 1; null outside.
  void* at(int32_t index) const;
  bool getAt(int32_t index, void*& item) const;
  void clear();

 private:
  friend class pylLListIterator;
  friend class pylSpliceLListIterator;
  // Recomputes the tail after an edit through a splice iterator.
  void findTail();

  int32_t count_ = 0;
  pylLListNode* head_ = nullptr;
  pylLListNode* tail_ = nullptr;
};

class PYLLDCI_EXPORT pylLListIterator {
 public:
  explicit pylLListIterator(const pylLList& list) : first_(list.head_), current_(list.head_) {}
  void* next();
  bool getNext(void*& item);
  void reset() { current_ = first_; }

 private:
  pylLListNode* first_;
  pylLListNode* current_;
};

class PYLLDCI_EXPORT pylSpliceLListIterator {
 public:
  explicit pylSpliceLListIterator(pylLList& list) : list_(list) { reset(); }
  void reset();
  void* next();
  bool getNext(void*& item);
  // Links the item behind the one last answered (at the head before any next).
  pylSpliceLListIterator& insertAfter(void* item);
  // Links the item in front of the one last answered.
  void insertBefore(void* item);
  // Unlinks the node last answered and answers its item.
  void* remove();

 private:
  void linkAt(pylLListNode** at, void* item);

  pylLListNode* current_ = nullptr;
  pylLListNode** prevLink_ = nullptr;
  pylLListNode** link_ = nullptr;
  pylLList& list_;
};
