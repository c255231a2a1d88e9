// Lazily built process-wide objects. Each singleton has a zero-initialised
// static VobPoolCtrl; the first access builds it under the caller's mutex.
// A build that fails with a VobError is remembered: every later access
// raises the same error again, and the build is not repeated.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "vobutil/error.h"
#include "vobutil_export.h"

struct VobPoolCtrlImpl;
struct VobPoolCtrlListImpl;

// A recursive mutex: the owning thread may lock it again.
class VOBUTIL_EXPORT VobMutex {
 public:
  enum RecursiveType { RECURSIVE };
  VobMutex() = default;
  explicit VobMutex(RecursiveType) {}
  VobMutex(const VobMutex&) = delete;
  VobMutex& operator=(const VobMutex&) = delete;

  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }
  bool try_lock() { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};

// The registry of one library's built singletons.
class VOBUTIL_EXPORT VobPoolCtrlList {
 public:
  constexpr VobPoolCtrlList() = default;
  // Always false: pooled objects live until the process ends.
  static bool isCleanupEnabled() { return false; }

 private:
  friend struct VobPoolCtrl;
  std::atomic<VobPoolCtrlListImpl*> impl_{nullptr};
};

// The list of vobutil's own singletons.
VOBUTIL_EXPORT VobPoolCtrlList& vobUtilPoolList();

struct VOBUTIL_EXPORT VobPoolCtrl {
  using InitFunction = void (*)();
  using ReleaseFunction = void (*)();
  using TermInitFunction = void (*)();

  enum State : uint8_t { NOT_BUILT = 0, BUILT = 1, FAILED = 2 };

  constexpr VobPoolCtrl() = default;
  VobPoolCtrl(const VobPoolCtrl&) = delete;
  VobPoolCtrl& operator=(const VobPoolCtrl&) = delete;

  // The object; built first when needed (no lock once built).
  void* get(VobMutex& mutex, InitFunction initFunction) {
    if (m_stat.load(std::memory_order_acquire) == BUILT) return m_data;
    return init(mutex, initFunction);
  }
  // The same with a build callable that may carry state.
  template <typename Build>
  void* get(VobMutex& mutex, Build&& build) {
    if (m_stat.load(std::memory_order_acquire) == BUILT) return m_data;
    return initWith(
        mutex, [](void* context) { (*static_cast<Build*>(context))(); }, &build);
  }
  bool needInit() const { return m_stat.load(std::memory_order_acquire) == NOT_BUILT; }
  State state() const { return static_cast<State>(m_stat.load(std::memory_order_acquire)); }

  // Locks, builds when not built, raises a stored build error, returns the
  // object.
  void* init(VobMutex& mutex, InitFunction initFunction);
  // Records a successful build. termInit has no effect.
  void initOk(void* object, ReleaseFunction release, VobPoolCtrlList& list,
              TermInitFunction termInit);
  // Records a failed build with a clone of the error.
  void initError(const VobError& error, ReleaseFunction release, VobPoolCtrlList& list,
                 TermInitFunction termInit);
  // Built: forgets the object and returns it for the caller to destroy.
  // Otherwise null, and nothing changes.
  void* release();

  std::atomic<uint8_t> m_stat{NOT_BUILT};
  void* m_data = nullptr;
  VobPoolCtrlImpl* m_impl = nullptr;

 private:
  void* initWith(VobMutex& mutex, void (*build)(void*), void* context);
  void record(void* object, const VobError* error, ReleaseFunction release, VobPoolCtrlList& list);
};

// A singleton of type T built by `build` (returning T*), entered in the
// vobutil list. Other libraries follow the same pattern with their own list.
template <typename T, typename Build>
T& vobPoolGet(VobPoolCtrl& ctrl, VobMutex& mutex, VobPoolCtrlList& list, Build build) {
  void* object = ctrl.get(mutex, [&] {
    if (!ctrl.needInit()) return;  // another thread built it meanwhile
    try {
      T* made = build();
      ctrl.initOk(made, nullptr, list, nullptr);
    } catch (const VobError& error) {
      ctrl.initError(error, nullptr, list, nullptr);
    }
  });
  return *static_cast<T*>(object);
}
