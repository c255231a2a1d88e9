// Named, doubly linked, intrusive lists that never own their items: an
// object embeds a GenericItem and is linked into a GenericList.
#pragma once

#include "hozbase/hoz_sync.h"

namespace hoz {

class GenericItem;

class GenericList {
 public:
  GenericList() = default;
  GenericList(const GenericList&) = delete;
  GenericList& operator=(const GenericList&) = delete;

  // The name is borrowed and must outlive the list.
  void SetContainer(void* owner, const char* listName);
  const char* Name() const { return name; }
  void* FirstObject() const;
  int Count() const { return count; }
  GenericItem* Head() const { return head; }
  GenericItem* Tail() const { return tail; }

 private:
  friend class GenericItem;
  GenericItem* head = nullptr;
  GenericItem* tail = nullptr;
  void* container = nullptr;
  const char* name = nullptr;
  int count = 0;
};

class GenericItem {
 public:
  GenericItem() = default;
  ~GenericItem();
  GenericItem(const GenericItem&) = delete;
  GenericItem& operator=(const GenericItem&) = delete;

  // At the tail (append nonzero) or the head. Always 1; an item on a list
  // already stays where it is.
  int AddToList(GenericList* onto, int append, void* owner);
  // Just before (before nonzero) or after the reference item, on its list.
  int AddToList(GenericItem* reference, int before, void* owner);
  // Always 1; an item on no list writes the error record.
  int RemoveFromList();
  void* ListContainer() const;
  void* NextObject() const { return next ? next->object : nullptr; }
  void* Object() const { return object; }
  GenericList* List() const { return list; }
  GenericItem* Next() const { return next; }
  GenericItem* Prev() const { return prev; }

 private:
  bool alreadyOn(const GenericList* wanted) const;
  GenericList* list = nullptr;
  GenericItem* next = nullptr;
  GenericItem* prev = nullptr;
  void* object = nullptr;
};

class LockedList : public GenericList {
 public:
  LockedList() { mutex.Init("List"); }
  int Lock();
  int Unlock();
  int LockSpecial();
  int UnlockSpecial();

 private:
  HozMutex mutex;
};

}  // namespace hoz
