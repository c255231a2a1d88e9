// Typed lists: the values of attributes, the elements of search results,
// the modifications of a set.
#pragma once

#include <string>

#include "tevcpp/library_access.h"
#include "tevcpp/memory.h"
#include "tevcpp_export.h"

// Item types. Values of the types BINARY and ATTRIBUTE to ASYNVAL always
// belong to the list; BOOL, INT, LONG and STRING values belong to it when
// they were copied in (or are library blocks); NONE values never do.
enum DListItemType : int {
  DLIST_NONE = 0,
  DLIST_BOOL = 1,          // one byte, nonzero for true
  DLIST_INT = 2,           // int32_t
  DLIST_LONG = 3,          // int32_t
  DLIST_BINARY = 4,        // Dbinary
  DLIST_STRING = 5,        // text ended by a zero byte
  DLIST_ATTRIBUTE = 6,     // Attribute
  DLIST_MODIFICATION = 7,  // Modification
  DLIST_ENTRY = 8,         // DEntry
  DLIST_EXCEPTION = 9,     // DException
  DLIST_ASYNVAL = 10,      // a pending asynchronous request
};

// One element of a DList.
class TEVCPP_EXPORT DListItem : public TaggedObject {
 public:
  int getType() const { return type; }
  bool isType(int wanted) const { return type == wanted; }
  void* getPointer() const { return value; }
  // A compact dump; free it with DConnection::freeString.
  char* ToString() const;

  // For the library's classes.
  void* getValue() const { return value; }
  void setValue(void* newValue);  // releases the old value first
  void setType(int newType) { type = newType; }
  void setItem(void* newValue, int newType);
  void freeValue();
  // Decimal or text form in a new block, or null.
  char* stringValue() const;
  // A binary copy from shared memory, or null.
  Dbinary* binaryValue() const;
  void switchData(DListItem* other);
  DListItem* getNextItem() const { return next; }
  DListItem* getPrevItem() const { return prev; }
  std::string dumpText(int indent, bool compact) const;

 private:
  TEVCPP_LIBRARY_ACCESS
  friend class DList;
  DListItem() = default;
  DListItem(void* itemValue, int itemType) : type(itemType), value(itemValue) {}
  ~DListItem();
  DListItem(const DListItem&) = delete;
  DListItem& operator=(const DListItem&) = delete;

  int type = DLIST_NONE;
  void* value = nullptr;
  DListItem* next = nullptr;
  DListItem* prev = nullptr;
};

// A doubly linked list that owns its items. The cursor is the current item.
class TEVCPP_EXPORT DList : public TaggedObject {
 public:
  // Appends value; with copy, BOOL and STRING values are copied first. The
  // cursor ends on the old tail, so getNext yields the new value.
  bool append(void* itemValue, int itemType, bool copy);
  // Inserts before the item at position; false when there is none.
  bool insertAt(int position, void* itemValue, int itemType);
  // Moves the cursor to position (0 is the head); false when there is none.
  bool goTo(int position);
  // Removes and releases the cursor's item; false on an empty list.
  bool removeIt();
  // Steps from the head to the cursor, -1 when empty.
  int isPosition() const;
  void* getFirst();
  void* getNext();
  void* getPrevious();
  void* getLast();
  // A compact dump; free it with DConnection::freeString.
  char* ToString() const;

  // For the library's classes.
  bool append(DListItem* item);
  bool append(void* itemValue, int itemType);
  DListItem* getFirstItem();
  DListItem* getNextItem();
  DListItem* getPreviousItem();
  DListItem* getLastItem();
  DListItem* getCursor() const { return cursor; }
  void* getValue() const { return cursor ? cursor->value : nullptr; }
  int size() const { return count; }
  void resetToBegin() { cursor = head; }
  void resetToEnd() { cursor = tail; }
  // Releases all items, then adopts the chain that holds item.
  void setCursor(DListItem* item);
  void clear();
  std::string dumpText(int indent, bool compact) const;

 private:
  TEVCPP_LIBRARY_ACCESS
  friend class SearchResults;
  DList() = default;
  ~DList();
  DList(const DList&) = delete;
  DList& operator=(const DList&) = delete;

  DListItem* cursor = nullptr;
  DListItem* head = nullptr;
  DListItem* tail = nullptr;
  int count = 0;
};
