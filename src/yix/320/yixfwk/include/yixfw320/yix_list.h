// The framework's locked lists. A list is read and changed only through
// iterators; several threads may walk one list at once. A removed item
// stays linked, with both its links, while any iterator stands on it, and is
// released by whichever iterator leaves it last.
#pragma once

#include <cstdint>
#include <mutex>

#include "yixfw320_export.h"

using yixListRelease = void (*)(void* data);

struct yixListItem;

class YIXFW320_EXPORT yixList {
 public:
  yixList() = default;
  yixList(const yixList&) = delete;
  yixList& operator=(const yixList&) = delete;
  // Items still held are neither released nor freed: users empty a list
  // before destroying it.
  ~yixList() = default;

  bool isAttached();

 private:
  friend class yixListIterator;

  std::mutex mutex_;
  int32_t attached_ = 0;
  int32_t count_ = 0;  // valid items
  // Ends of the chain, which holds removed items still stood on too.
  yixListItem* head_ = nullptr;
  yixListItem* tail_ = nullptr;
};

class YIXFW320_EXPORT yixListIterator {
 public:
  yixListIterator() = default;
  yixListIterator(const yixListIterator&) = delete;
  yixListIterator& operator=(const yixListIterator&) = delete;
  ~yixListIterator();

  int attach(yixList* list);
  int detach();
  int count();
  int append(void* data, yixListRelease release = nullptr);
  int insert(void* data, yixListRelease release = nullptr);
  void* gotoNumber(int n);
  void* next();
  // Removes the current item. The iterator then waits before the item that
  // followed, so a following next() gives that item: a walk of remove and
  // next visits every item.
  int remove();

 private:
  yixListItem* newItem(void* data, yixListRelease release);
  void linkAtEnd(yixListItem* item);
  void standOn(yixListItem* item);
  yixListItem* leaveCurrent();
  yixListItem* moveOn();
  bool checkAttached();

  yixList* list_ = nullptr;
  yixListItem* current_ = nullptr;
  bool waitingBefore_ = false;  // current_ is the item after a removed one
};
