#include "qmgr/owner_watch.h"

#include <algorithm>

namespace mqs {

bool OwnerWatch::watches(QueueWait& wait) {
  std::lock_guard lock(mutex_);
  if (watcher_ == nullptr) watcher_ = &wait;
  return watcher_ == &wait;
}

OwnerWatch::Member::Member(OwnerWatch& watch, QueueWait& wait) : watch_(watch), wait_(wait) {
  std::lock_guard lock(watch_.mutex_);
  watch_.waiting_.push_back(&wait_);
}

OwnerWatch::Member::~Member() {
  std::lock_guard lock(watch_.mutex_);
  std::erase(watch_.waiting_, &wait_);
  // Also when nobody watches: this get may have been handed the watch as
  // it left.
  if (watch_.watcher_ != &wait_ && watch_.watcher_ != nullptr) return;
  watch_.watcher_ = nullptr;
  // Woken under the lock: the get cannot leave, and free its entry to
  // another get, meanwhile.
  if (!watch_.waiting_.empty()) watch_.waiting_.front()->nudge();
}

}  // namespace mqs
