// Small building blocks of the XML Schema model: saturating occurrence
// ranges, mutex locks, the adopted flag of model objects and a slot for
// another layer's data.
#pragma once

#include <cstdint>

#include "vobutil/pool_ctrl.h"
#include "zem_export.h"

// A (min, max) pair of counts; max 0xFFFFFFFF is unbounded and every sum or
// product reaching it saturates there.
class ZEM_EXPORT ZemUtRange {
 public:
  static constexpr uint32_t kUnbounded = 0xFFFFFFFFu;

  ZemUtRange() = default;
  ZemUtRange(uint32_t min, uint32_t max) : m_min(min), m_max(max) {}
  void copy(const ZemUtRange& other) { *this = other; }

  uint32_t getMin() const { return m_min; }
  uint32_t getMax() const { return m_max; }
  bool isUnbounded() const { return m_max == kUnbounded; }
  bool isFullRange() const { return m_min == 0 && m_max == kUnbounded; }

  void add(const ZemUtRange& other);
  void multiply(const ZemUtRange& other);
  void join(const ZemUtRange& other);

  bool operator==(const ZemUtRange& other) const {
    return m_min == other.m_min && m_max == other.m_max;
  }

 private:
  static uint32_t add(uint32_t a, uint32_t b);
  static uint32_t multiply(uint32_t a, uint32_t b);

  uint32_t m_min = 0;
  uint32_t m_max = 0;
};

// Holds at most one mutex, from lock to unlock or destruction.
class ZEM_EXPORT ZemMutexLock {
 public:
  ZemMutexLock() = default;
  explicit ZemMutexLock(VobMutex& mutex) { lock(mutex); }
  ~ZemMutexLock() { unlock(); }
  ZemMutexLock(const ZemMutexLock&) = delete;
  ZemMutexLock& operator=(const ZemMutexLock&) = delete;

  void lock(VobMutex& mutex);
  bool trylock(VobMutex& mutex);
  void unlock();

 private:
  VobMutex* m_held = nullptr;
};

// Enters its mutex only when asked, at most once.
class ZEM_EXPORT ZemExplicitMutexLock {
 public:
  explicit ZemExplicitMutexLock(VobMutex& mutex) : m_mutex(mutex) {}
  ~ZemExplicitMutexLock() { unlock(); }
  ZemExplicitMutexLock(const ZemExplicitMutexLock&) = delete;
  ZemExplicitMutexLock& operator=(const ZemExplicitMutexLock&) = delete;

  void lock();
  void unlock();
  bool isLocked() const { return m_locked; }

 private:
  VobMutex& m_mutex;
  bool m_locked = false;
};

// First base of the schema model objects: filled from the parser's object
// once (adopted) or not yet.
class ZEM_EXPORT ZemSchAdoptable {
 public:
  ZemSchAdoptable() = default;
  ZemSchAdoptable(const ZemSchAdoptable&) = default;
  ZemSchAdoptable& operator=(const ZemSchAdoptable&) = default;
  virtual ~ZemSchAdoptable() = default;

 protected:
  bool isAdopted() const { return m_adopted; }
  void setAdopted() { m_adopted = true; }
  void resetAdopted() { m_adopted = false; }

 private:
  bool m_adopted = false;
};

// Another layer's data attached to a schema object.
class ZEM_EXPORT ZemUtUserData {
 public:
  ZemUtUserData() = default;
  ZemUtUserData(const ZemUtUserData&) = default;
  ZemUtUserData& operator=(const ZemUtUserData&) = default;
  virtual ~ZemUtUserData() = default;
  virtual void release() { delete this; }
};

// Owns the one ZemUtUserData it holds. Copies start empty, so an object
// always has exactly one owning container.
class ZEM_EXPORT ZemUtUserDataContainer {
 public:
  ZemUtUserDataContainer() = default;
  ZemUtUserDataContainer(const ZemUtUserDataContainer&) {}
  ZemUtUserDataContainer& operator=(const ZemUtUserDataContainer&) { return *this; }
  ~ZemUtUserDataContainer() { setUserData(nullptr); }

  ZemUtUserData* getUserData() const { return m_data; }
  void setUserData(ZemUtUserData* data);

 private:
  ZemUtUserData* m_data = nullptr;
};
