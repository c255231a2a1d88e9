#include "hozbase/generic_list.h"

#include "hozbase/hoz_error.h"
#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

const char* nameOf(const GenericList* list) { return list && list->Name() ? list->Name() : ""; }

}  // namespace

void GenericList::SetContainer(void* owner, const char* listName) {
  container = owner;
  name = listName;
}

void* GenericList::FirstObject() const { return head ? head->Object() : nullptr; }

GenericItem::~GenericItem() {
  if (!list) return;
  HOZ_NOTE("Item still on %s, removing", nameOf(list));
  RemoveFromList();
}

bool GenericItem::alreadyOn(const GenericList* wanted) const {
  if (!list) return false;
  if (list == wanted)
    HOZ_NOTE("Item already on list %s", nameOf(list));
  else
    HOZ_NOTE("Item already on list %s, cannot put on %s", nameOf(list), nameOf(wanted));
  return true;
}

int GenericItem::AddToList(GenericList* onto, int append, void* owner) {
  if (alreadyOn(onto) || !onto) return 1;
  object = owner;
  list = onto;
  if (append) {
    HOZ_NOTE("Appending to %s", nameOf(onto));
    (onto->tail ? onto->tail->next : onto->head) = this;
    prev = onto->tail;
    next = nullptr;
    onto->tail = this;
  } else {
    HOZ_NOTE("Inserting on %s", nameOf(onto));
    (onto->head ? onto->head->prev : onto->tail) = this;
    next = onto->head;
    prev = nullptr;
    onto->head = this;
  }
  ++onto->count;
  return 1;
}

int GenericItem::AddToList(GenericItem* reference, int before, void* owner) {
  GenericList* onto = reference ? reference->list : nullptr;
  if (alreadyOn(onto)) return 1;
  if (!onto) {
    HOZ_NOTE("Item to insert after/before not on list");
    return 1;
  }
  list = onto;
  object = owner;
  if (before) {
    HOZ_NOTE("Inserting before item on %s", nameOf(onto));
    (reference->prev ? reference->prev->next : onto->head) = this;
    prev = reference->prev;
    next = reference;
    reference->prev = this;
  } else {
    HOZ_NOTE("Inserting after item on %s", nameOf(onto));
    (reference->next ? reference->next->prev : onto->tail) = this;
    next = reference->next;
    prev = reference;
    reference->next = this;
  }
  ++onto->count;
  return 1;
}

int GenericItem::RemoveFromList() {
  if (!list) {
    hozError(nullptr, HOZRC_FAILED_NOTONLIST, 100, 0, 0, 2, __LINE__, "GenericItem::RemoveFromList",
             "$Revision: 1.3 $", "hozaplst", "HOZRC_FAILED_NOTONLIST");
    return 1;
  }
  HOZ_NOTE("Removing from %s", nameOf(list));
  (next ? next->prev : list->tail) = prev;
  (prev ? prev->next : list->head) = next;
  --list->count;
  list = nullptr;
  next = nullptr;
  prev = nullptr;
  return 1;
}

void* GenericItem::ListContainer() const {
  if (!list) {
    HOZ_NOTE("Item is not on a list");
    return nullptr;
  }
  HOZ_NOTE("Returning container of %s", nameOf(list));
  return list->container;
}

int LockedList::Lock() {
  mutex.Lock();
  return 1;
}

int LockedList::Unlock() {
  mutex.Unlock();
  return 1;
}

int LockedList::LockSpecial() {
  mutex.LockSpecial();
  return 1;
}

int LockedList::UnlockSpecial() {
  mutex.UnlockSpecial();
  return 1;
}

}  // namespace hoz
