/*
 * Keeps typed values in a doubly linked list with one cursor, shared by walks, positional access,
 * inserts and removals. Values are wrapped in items and freed with them, so the list owns what it
 * accepts. An empty list has null head, tail and cursor and a zero count. Because a walk is just
 * movement of the cursor, another call that moves it in between changes where the walk continues.
 */
#include "tevcpp/dlist.h"
#include "values/dump_text.h"
#include "values/tagged_memory.h"
#include "values/tevcpp_objects.h"

namespace {

// The copy that append makes of a BOOL or STRING value.
void* copyValue(const void* value, int type) {
  if (value == nullptr) return nullptr;
  if (type == DLIST_BOOL) {
    auto* flag = static_cast<unsigned char*>(allocTagged(1));
    *flag = *static_cast<const unsigned char*>(value);
    return flag;
  }
  if (type == DLIST_STRING) return strdupTagged(static_cast<const char*>(value));
  // Other types are not duplicated: the pointer passed in goes into the list itself, even when a
  // copy was asked for.
  return const_cast<void*>(value);
}

}  // namespace

DList::~DList() { clear(); }

void DList::clear() {
  DListItem* item = head;
  while (item != nullptr) {
    DListItem* following = item->next;
    TevcppObjects::destroy(item);
    item = following;
  }
  cursor = head = tail = nullptr;
  count = 0;
}

bool DList::append(void* itemValue, int itemType, bool copy) {
  return append(copy ? copyValue(itemValue, itemType) : itemValue, itemType);
}

bool DList::append(void* itemValue, int itemType) {
  return append(TevcppObjects::makeTagged<DListItem>(MEM_DEFAULT, itemValue, itemType));
}

bool DList::append(DListItem* item) {
  if (item == nullptr) return false;
  item->next = nullptr;
  if (head == nullptr) {
    item->prev = nullptr;
    cursor = head = tail = item;
    count = 1;
    return true;
  }
  ++count;
  // The cursor goes to the old tail, not to the new item, so getNextItem then returns the item
  // just added. After appending A, B and C it stands on B.
  cursor = tail;
  item->prev = tail;
  tail->next = item;
  tail = item;
  return true;
}

bool DList::insertAt(int position, void* itemValue, int itemType) {
  // Only existing positions are accepted: a list of 3 takes 0 to 2, an empty list none. The cursor
  // stays on the item that is pushed back.
  if (!goTo(position)) return false;
  auto* item = TevcppObjects::makeTagged<DListItem>(MEM_DEFAULT, itemValue, itemType);
  item->next = cursor;
  item->prev = cursor->prev;
  if (cursor->prev != nullptr)
    cursor->prev->next = item;
  else
    head = item;
  cursor->prev = item;
  ++count;
  return true;
}

bool DList::goTo(int position) {
  if (head == nullptr || position < 0) return false;
  DListItem* item = head;
  for (int i = 0; i < position && item != nullptr; ++i) item = item->next;
  // Past the end the call fails and the cursor keeps its old place.
  if (item == nullptr) return false;
  cursor = item;
  return true;
}

bool DList::removeIt() {
  if (cursor == nullptr) return false;
  DListItem* removed = cursor;
  if (removed->prev != nullptr)
    removed->prev->next = removed->next;
  else
    head = removed->next;
  if (removed->next != nullptr) {
    removed->next->prev = removed->prev;
    cursor = removed->next;
  } else {
    tail = removed->prev;
    // Removing the last item moves the cursor back, or to null once the list is empty.
    cursor = removed->prev;
  }
  --count;
  TevcppObjects::destroy(removed);
  return true;
}

int DList::isPosition() const {
  if (head == nullptr) return -1;
  int steps = 0;
  for (const DListItem* item = head; item != nullptr && item != cursor; item = item->next) ++steps;
  return steps;
}

DListItem* DList::getFirstItem() {
  cursor = head;
  return cursor;
}

DListItem* DList::getLastItem() {
  cursor = tail;
  return cursor;
}

DListItem* DList::getNextItem() {
  // At the end the cursor stays on the last item, so a null result does not lose the position.
  if (cursor == nullptr || cursor->next == nullptr) return nullptr;
  cursor = cursor->next;
  return cursor;
}

DListItem* DList::getPreviousItem() {
  if (cursor == nullptr || cursor->prev == nullptr) return nullptr;
  cursor = cursor->prev;
  return cursor;
}

namespace {
void* valueOf(const DListItem* item) { return item != nullptr ? item->getPointer() : nullptr; }
}  // namespace

void* DList::getFirst() { return valueOf(getFirstItem()); }
void* DList::getNext() { return valueOf(getNextItem()); }
void* DList::getPrevious() { return valueOf(getPreviousItem()); }
void* DList::getLast() { return valueOf(getLastItem()); }

void DList::setCursor(DListItem* item) {
  // The old items are destroyed before the new chain is read, so item must not belong to this
  // list.
  clear();
  if (item == nullptr) return;
  // The chain is cut here: item becomes the head, and what follows it comes along and is counted
  // below.
  if (item->prev != nullptr) {
    item->prev->next = nullptr;
    item->prev = nullptr;
  }
  cursor = head = item;
  for (DListItem* walk = item; walk != nullptr; walk = walk->next) {
    ++count;
    tail = walk;
  }
}

std::string DList::dumpText(int indent, bool compact) const {
  // A compact dump inside another object drops the braces and keeps the caller's indent for the
  // items; at indent 0 the frame stays, with items at 2.
  const bool framed = !(compact && indent != 0);
  const int itemIndent = framed ? indent + 2 : indent;
  std::string text = framed ? dump::header(indent, "DList") : std::string();
  for (const DListItem* item = head; item != nullptr; item = item->next)
    text += item->dumpText(itemIndent, compact);
  if (framed) text += dump::footer(indent);
  return text;
}

char* DList::ToString() const { return dump::toText(dumpText(0, true)); }
