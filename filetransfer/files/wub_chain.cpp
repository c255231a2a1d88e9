#include "wub_chain.h"

#include <algorithm>
#include <new>

namespace {

// Holds the chain's lock for one call.
struct Guard {
  explicit Guard(WUB_Lock& l) : lock(l) { lock.lock(); }
  ~Guard() { lock.unlock(); }
  WUB_Lock& lock;
};

}  // namespace

WUB_Status WUB_Chain::add(uint32_t key) {
  Guard guard(lock);
  if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) return WUB_Success;
  try {
    keys_.push_back(key);
  } catch (const std::bad_alloc&) {
    return WUB_NoMemory;
  }
  return WUB_Success;
}

WUB_Status WUB_Chain::find(uint32_t key) {
  Guard guard(lock);
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end() ? WUB_Success
                                                                   : WUB_ChainElementNotFound;
}

WUB_Status WUB_Chain::remove(uint32_t key) {
  Guard guard(lock);
  auto it = key == 0 ? keys_.begin() : std::find(keys_.begin(), keys_.end(), key);
  if (it == keys_.end()) return WUB_ChainElementNotFound;
  if (!atStart_ && it == cursor_) atStart_ = true;
  keys_.erase(it);
  return WUB_Success;
}

WUB_Status WUB_Chain::startBrowse() {
  lock.lock();
  atStart_ = true;
  return WUB_Success;
}

uint32_t WUB_Chain::browseNext() {
  Guard guard(lock);
  if (atStart_) {
    cursor_ = keys_.begin();
    atStart_ = false;
  } else if (cursor_ != keys_.end()) {
    ++cursor_;
  }
  return cursor_ != keys_.end() ? *cursor_ : 0;
}

WUB_Status WUB_Chain::browseRemove() {
  Guard guard(lock);
  if (!atStart_ && cursor_ != keys_.end()) keys_.erase(cursor_);
  atStart_ = true;
  return WUB_Success;
}

WUB_Status WUB_Chain::endBrowse() {
  lock.unlock();
  return WUB_Success;
}
