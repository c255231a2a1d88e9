/*
 * Provides occurrence ranges whose sums and products stop at kUnbounded instead of wrapping, lock
 * holders that remember what they hold, and a slot for user data.
 */
#include "zemdom/schema_util.h"

#include <algorithm>

uint32_t ZemUtRange::add(uint32_t a, uint32_t b) {
  // Comparing against the difference avoids the overflow that a + b could cause.
  return a >= kUnbounded - b ? kUnbounded : a + b;
}

uint32_t ZemUtRange::multiply(uint32_t a, uint32_t b) {
  // Zero times unbounded is zero, and the division below needs a nonzero b.
  if (b == 0) return 0;
  return a <= kUnbounded / b ? a * b : kUnbounded;
}

void ZemUtRange::add(const ZemUtRange& other) {
  m_min = add(m_min, other.m_min);
  m_max = add(m_max, other.m_max);
}

void ZemUtRange::multiply(const ZemUtRange& other) {
  m_min = multiply(m_min, other.m_min);
  m_max = multiply(m_max, other.m_max);
}

// Gives the smallest range covering both: 1..1 joined with 3..4 is 1..4.
void ZemUtRange::join(const ZemUtRange& other) {
  m_min = std::min(m_min, other.m_min);
  m_max = std::max(m_max, other.m_max);
}

void ZemMutexLock::lock(VobMutex& mutex) {
  if (m_held == &mutex) return;  // held once: its one release frees it
  // One mutex is held at a time, so the old one is released before waiting for the new one.
  unlock();
  mutex.lock();
  m_held = &mutex;
}

bool ZemMutexLock::trylock(VobMutex& mutex) {
  if (m_held == &mutex) return true;
  unlock();
  // On failure nothing is held, not even the earlier mutex.
  if (!mutex.try_lock()) return false;
  m_held = &mutex;
  return true;
}

void ZemMutexLock::unlock() {
  if (m_held) m_held->unlock();
  m_held = nullptr;
}

void ZemExplicitMutexLock::lock() {
  if (m_locked) return;
  m_mutex.lock();
  m_locked = true;
}

void ZemExplicitMutexLock::unlock() {
  if (m_locked) m_mutex.unlock();
  m_locked = false;
}

void ZemUtUserDataContainer::setUserData(ZemUtUserData* data) {
  // Setting the same object again must not release it; null just clears the slot.
  if (m_data && m_data != data) m_data->release();
  m_data = data;
}
