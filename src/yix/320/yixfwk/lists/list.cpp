/*
 * Implements a doubly linked list that several iterators, on different threads, can walk and
 * change at once under the list's mutex. Removal only marks an item invalid; it stays linked while
 * an iterator stands on it, and the last one to leave unlinks it. The step that unlinks hands the
 * item back, and the calling method frees it after letting the mutex go. Each operation apart from
 * attach needs an attached list and otherwise reports an error and fails.
 */
#include "yixfw320/yix_list.h"

#include <new>

#include "yixfw320/yix_fwk_report.h"

struct yixListItem {
  bool valid = true;
  // The number of iterators standing on the item. While it is above 0 a removed item keeps its
  // links, so those iterators can still find their way on.
  int32_t references = 0;
  void* data = nullptr;
  // Called on data when the item is freed; with null the data is left alone.
  yixListRelease release = nullptr;
  yixListItem* next = nullptr;
  yixListItem* previous = nullptr;
};

namespace {

constexpr uint32_t kListFault = 0x8000000C;
constexpr uint32_t kListEmpty = 0x4000000E;

yixListItem* firstValidFrom(yixListItem* item) {
  while (item && !item->valid) item = item->next;
  return item;
}

yixListItem* lastValidFrom(yixListItem* item) {
  while (item && !item->valid) item = item->previous;
  return item;
}

// Frees an item left by the last iterator; runs outside the list's mutex so
// a release function may use lists itself.
void freeItem(yixListItem* item) {
  if (!item) return;
  if (item->release) item->release(item->data);
  delete item;
}

}  // namespace

bool yixList::isAttached() {
  std::lock_guard<std::mutex> lock(mutex_);
  return attached_ > 0;
}

yixListIterator::~yixListIterator() {
  if (list_) detach();
}

bool yixListIterator::checkAttached() {
  if (list_) return true;
  yixfwk::reportFrameworkError(kListFault, "No list attached to the iterator");
  return false;
}

// The caller holds the list's mutex and has already left the old item, since current_ is
// overwritten here without dropping its reference.
void yixListIterator::standOn(yixListItem* item) {
  current_ = item;
  waitingBefore_ = false;
  if (item) ++item->references;
}

// Drops the reference on the current item; a removed item nobody stands on
// any more is unlinked and handed back to be freed after the lock.
yixListItem* yixListIterator::leaveCurrent() {
  yixListItem* item = current_;
  current_ = nullptr;
  waitingBefore_ = false;
  if (!item) return nullptr;
  // A valid item stays linked even with no iterator on it. The count is not touched here because
  // remove already lowered it.
  if (--item->references > 0 || item->valid) return nullptr;
  if (item->previous)
    item->previous->next = item->next;
  else
    list_->head_ = item->next;
  if (item->next)
    item->next->previous = item->previous;
  else
    list_->tail_ = item->previous;
  return item;
}

// One step forward to the next valid item; stays on the last valid item.
yixListItem* yixListIterator::moveOn() {
  yixListItem* target;
  if (!current_) {
    target = lastValidFrom(list_->tail_);
  } else {
    // The target is found before leaveCurrent, which clears current_ and may unlink the item.
    target = firstValidFrom(current_->next);
    if (!target) {
      if (current_->valid) return nullptr;
      // The current item was removed and nothing valid follows, so the iterator falls back to the
      // last valid item, or to none in an empty list.
      target = lastValidFrom(list_->tail_);
    }
  }
  yixListItem* dead = leaveCurrent();
  standOn(target);
  return dead;
}

int yixListIterator::attach(yixList* list) {
  if (!list) {
    yixfwk::reportFrameworkError(kListFault, "Unexpected NULL list to be attached");
    return -1;
  }
  std::lock_guard<std::mutex> lock(list->mutex_);
  list_ = list;
  ++list->attached_;
  // The iterator already stands on the first item, so a following next gives the second;
  // gotoNumber(1) gives the first.
  standOn(firstValidFrom(list->head_));
  return 0;
}

int yixListIterator::detach() {
  if (!list_) {
    yixfwk::reportFrameworkError(kListFault, "Unexpected NULL list to be detached");
    return -1;
  }
  yixListItem* dead;
  {
    std::lock_guard<std::mutex> lock(list_->mutex_);
    // Needs list_ still set, as unlinking may change the list's head and tail.
    dead = leaveCurrent();
    --list_->attached_;
  }
  list_ = nullptr;
  freeItem(dead);
  return 0;
}

int yixListIterator::count() {
  if (!checkAttached()) return -1;
  std::lock_guard<std::mutex> lock(list_->mutex_);
  return list_->count_;
}

// Runs without the mutex, as the item is not linked yet. On failure the release function is not
// called, so the data stays the caller's.
yixListItem* yixListIterator::newItem(void* data, yixListRelease release) {
  if (!checkAttached()) return nullptr;
  if (!data) {
    yixfwk::reportFrameworkError(kListFault, "Unexpected NULL data to include in list");
    return nullptr;
  }
  auto* item = new (std::nothrow) yixListItem;
  if (!item) {
    yixfwk::reportFrameworkError(kListFault, "Can not alloc memory");
    return nullptr;
  }
  item->data = data;
  item->release = release;
  return item;
}

void yixListIterator::linkAtEnd(yixListItem* item) {
  item->previous = list_->tail_;
  if (list_->tail_)
    list_->tail_->next = item;
  else
    list_->head_ = item;
  list_->tail_ = item;
  ++list_->count_;
}

int yixListIterator::append(void* data, yixListRelease release) {
  yixListItem* item = newItem(data, release);
  if (!item) return -1;
  yixListItem* dead;
  {
    std::lock_guard<std::mutex> lock(list_->mutex_);
    linkAtEnd(item);
    dead = leaveCurrent();
    // The iterator moves to the new item, so next gives null until another item follows it.
    standOn(item);
  }
  freeItem(dead);
  return 0;
}

int yixListIterator::insert(void* data, yixListRelease release) {
  yixListItem* item = newItem(data, release);
  if (!item) return -1;
  yixListItem* dead = nullptr;
  {
    std::lock_guard<std::mutex> lock(list_->mutex_);
    // Moves off a removed item first, so that the new item is placed relative to a valid one.
    if (current_ && !current_->valid) dead = moveOn();
    if (list_->count_ == 0) {
      linkAtEnd(item);
      yixListItem* left = leaveCurrent();
      if (left) dead = left;
      standOn(item);
    } else if (!current_) {
      // Standing past the end: the new item goes to the end, the iterator
      // stays where it is.
      linkAtEnd(item);
    } else {
      // The new item goes before the current one and the iterator does not move, so next will not
      // return the new item.
      item->next = current_;
      item->previous = current_->previous;
      if (current_->previous)
        current_->previous->next = item;
      else
        list_->head_ = item;
      current_->previous = item;
      ++list_->count_;
    }
  }
  freeItem(dead);
  return 0;
}

void* yixListIterator::gotoNumber(int n) {
  if (!checkAttached()) return nullptr;
  yixListItem* dead = nullptr;
  void* data = nullptr;
  {
    std::lock_guard<std::mutex> lock(list_->mutex_);
    // This happens even when n is out of range. It ends on a valid item or on none, so the
    // leaveCurrent below has nothing more to free and one pointer is enough.
    if (current_ && !current_->valid) dead = moveOn();
    if (n > 0 && n <= list_->count_) {
      yixListItem* item = firstValidFrom(list_->head_);
      // Positions count valid items only: with A, a removed B and C, position 2 is C. The check
      // against count_ guarantees that the walk does not run off the end.
      for (int position = 1; position < n; ++position) item = firstValidFrom(item->next);
      yixListItem* left = leaveCurrent();
      if (left) dead = left;
      standOn(item);
      data = item->data;
    }
  }
  freeItem(dead);
  return data;
}

void* yixListIterator::next() {
  if (!checkAttached()) return nullptr;
  yixListItem* dead = nullptr;
  void* data = nullptr;
  {
    std::lock_guard<std::mutex> lock(list_->mutex_);
    // After a remove the iterator already stands on the follower, which has not been returned yet.
    // With A, B, C and A removed, next gives B without moving, then C, then null.
    if (waitingBefore_ && current_ && current_->valid) {
      waitingBefore_ = false;
      data = current_->data;
    } else if (list_->count_ > 0) {
      yixListItem* before = current_;
      bool wasValid = before && before->valid;
      dead = moveOn();
      // Staying on the same valid item means it was the last one.
      if (current_ && !(wasValid && current_ == before)) data = current_->data;
    }
  }
  freeItem(dead);
  return data;
}

int yixListIterator::remove() {
  if (!checkAttached()) return -1;
  yixListItem* dead = nullptr;
  {
    std::lock_guard<std::mutex> lock(list_->mutex_);
    if (!current_) {
      yixfwk::reportFrameworkError(kListEmpty, "List is empty - can not remove");
      return -1;
    }
    yixListItem* item = current_;
    // Another iterator may have removed the item already; the count must drop only once.
    if (item->valid) {
      item->valid = false;
      --list_->count_;
    }
    yixListItem* following = firstValidFrom(item->next);
    dead = leaveCurrent();
    if (following) {
      standOn(following);
      // Set after standOn, which clears it.
      waitingBefore_ = true;
    } else {
      // The last item was removed, so the iterator steps back to the one before it without the
      // flag, and next gives null.
      standOn(lastValidFrom(list_->tail_));
    }
  }
  freeItem(dead);
  return 0;
}
