/*
 * Counts references under a mutex and deletes the object when the last one is dropped.
 */
#include "vobcore/impl/count_base.h"

VOB_RTTI_DEFINE(VobCountBase, VobRttiBase)

void VobCountBase::addRef() {
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_count;
}

void VobCountBase::delRef() {
  bool last;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    last = --m_count == 0;
  }
  // Runs after the lock is released, because disposing destroys the mutex too.
  if (last) dispose();
}

int VobCountBase::refCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_count;
}

void VobCountBase::dispose() { delete this; }
