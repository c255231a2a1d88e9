// The lock member of every file-transfer object.
#pragma once

#include <mutex>

class WUB_Lock {
 public:
  WUB_Lock() = default;
  WUB_Lock(const WUB_Lock&) = delete;
  WUB_Lock& operator=(const WUB_Lock&) = delete;
  // Both return 0.
  int lock() {
    mutex_.lock();
    return 0;
  }
  int unlock() {
    mutex_.unlock();
    return 0;
  }

 private:
  // Recursive, as the list owners take it again inside a browse.
  std::recursive_mutex mutex_;
};
