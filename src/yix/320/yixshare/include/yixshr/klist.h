// KList: a singly linked list of untyped item pointers. The list owns its
// nodes, never the items. Not thread-safe.
#pragma once

#include <cstdint>

#include "yixshr_export.h"

class YIXSHR_EXPORT KListEnt {
 public:
  KListEnt(void* item, KListEnt* next) : item(item), next(next) {}
  KListEnt(const KListEnt&) = default;
  KListEnt& operator=(const KListEnt&) = default;
  ~KListEnt() = default;

  void* item;
  KListEnt* next;
};

class YIXSHR_EXPORT KList {
 public:
  KList() = default;
  // Own copies of the source's nodes, pointing at the same items.
  KList(KList& other);
  KList& operator=(const KList& other);
  virtual ~KList();

  void Append(void* item);
  void Prepend(void* item);
  // The first (last) item, unlinked; null when the list is empty.
  void* ExtractFirst();
  void* ExtractLast();
  // False when the list is empty; the out-argument is then untouched.
  bool ExtractFirst(void** item);
  bool ExtractLast(void** item);
  // The i-th item counted from 0, or null (false) when out of range.
  void* GetAtIndex(int i) const;
  bool GetAtIndex(int i, void** item) const;
  void Clear();
  int32_t Length() const { return count_; }

 private:
  friend class KListIterator;
  friend class SpliceKListIterator;

  void copyNodesOf(const KList& other);

  KListEnt* head_ = nullptr;
  int32_t count_ = 0;
};

// Walks the list from the head it had when the iterator was made.
class YIXSHR_EXPORT KListIterator {
 public:
  explicit KListIterator(KList& list) : start_(list.head_), current_(list.head_) {}
  void* GetNext();
  bool GetNext(void** item);
  void Reset() { current_ = start_; }

 private:
  KListEnt* start_;
  KListEnt* current_;
};

// Walks the list and changes it at the walk's place.
class YIXSHR_EXPORT SpliceKListIterator {
 public:
  explicit SpliceKListIterator(KList& list);
  SpliceKListIterator(const SpliceKListIterator&) = default;
  SpliceKListIterator& operator=(const SpliceKListIterator&) = default;

  void Reset();
  void* GetNext();
  bool GetNext(void** item);
  // A new node right after the one returned last (at the head before the
  // first GetNext); the walk does not visit it.
  void InsertAfter(void* item);
  // A new node right before the one returned last.
  void InsertBefore(void* item);
  // Unlinks the node returned last and gives its item; null on an empty list.
  void* RemoveCurrent();

 private:
  KListEnt* next_;
  KListEnt** linkToCurrent_;
  KListEnt** linkAfterCurrent_;
  KList* list_;
};
