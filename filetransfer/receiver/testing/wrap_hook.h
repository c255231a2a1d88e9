// A test's hook on a call the test program wraps at link time (--wrap):
// set by the test, called on whichever thread makes the call, so it is
// taken under a lock and run outside it.
#pragma once

#include <functional>
#include <mutex>
#include <utility>

namespace wub_test {

template <typename Signature>
class WrapHook {
 public:
  using Hook = std::function<Signature>;
  void set(Hook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    hook_ = std::move(hook);
  }
  Hook current() {
    std::lock_guard<std::mutex> lock(mutex_);
    return hook_;
  }

 private:
  std::mutex mutex_;
  Hook hook_;
};

// The hook in its slot from its making until its end.
template <typename Signature>
class ScopedWrapHook {
 public:
  ScopedWrapHook(WrapHook<Signature>& slot, typename WrapHook<Signature>::Hook hook) : slot_(slot) {
    slot_.set(std::move(hook));
  }
  ~ScopedWrapHook() { slot_.set(nullptr); }
  ScopedWrapHook(const ScopedWrapHook&) = delete;
  ScopedWrapHook& operator=(const ScopedWrapHook&) = delete;

 private:
  WrapHook<Signature>& slot_;
};

}  // namespace wub_test
