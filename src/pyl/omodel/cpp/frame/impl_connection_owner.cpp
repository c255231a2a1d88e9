#include "frame/impl_connection_owner.h"

#include <new>
#include <utility>

#include "pyl/pyl.h"

void VelaImplConnectionOwner::enlist(VelaImplConnectionData& holder) {
  std::lock_guard<std::mutex> guard(m_holdersLock);
  if (holder.m_listed) return;
  holder.m_previousHolder = nullptr;
  holder.m_nextHolder = m_firstHolder;
  if (m_firstHolder) m_firstHolder->m_previousHolder = &holder;
  m_firstHolder = &holder;
  holder.m_listed = true;
}

void VelaImplConnectionOwner::delist(VelaImplConnectionData& holder) {
  std::lock_guard<std::mutex> guard(m_holdersLock);
  if (!holder.m_listed) return;
  if (holder.m_previousHolder) {
    holder.m_previousHolder->m_nextHolder = holder.m_nextHolder;
  } else {
    m_firstHolder = holder.m_nextHolder;
  }
  if (holder.m_nextHolder) holder.m_nextHolder->m_previousHolder = holder.m_previousHolder;
  holder.m_previousHolder = holder.m_nextHolder = nullptr;
  holder.m_listed = false;
}

bool VelaImplConnectionOwner::keepHoldersData() {
  std::lock_guard<std::mutex> guard(m_holdersLock);
  bool allKept = true;
  for (VelaImplConnectionData* holder = m_firstHolder; holder; holder = holder->m_nextHolder)
    allKept = holder->m_keep(*holder) && allKept;
  return allKept;
}

void VelaImplConnectionOwner::dropHoldersData() {
  std::lock_guard<std::mutex> guard(m_holdersLock);
  for (VelaImplConnectionData* holder = m_firstHolder; holder; holder = holder->m_nextHolder)
    holder->m_drop(*holder);
}

void VelaImplConnectionOwner::handBack(uint32_t connection, const PYLBUFFER& buffer) {
  std::lock_guard<std::mutex> guard(m_holdersLock);
  handBackWhileKeeping(connection, buffer);
}

void VelaImplConnectionOwner::handBackWhileKeeping(uint32_t connection, const PYLBUFFER& buffer) {
  // Checked under the lock the end of the connection forgets the list
  // under: an entry never outlives its connection.
  if (connection == 0 || connectionHandle() != connection) return;
  try {
    m_handedBack.push_back(HandedBack{connection, buffer});
  } catch (const std::bad_alloc&) {
    // Without room to list it the buffer goes when its connection ends.
  }
}

void VelaImplConnectionOwner::freeHandedBack() {
  std::vector<HandedBack> taken;
  {
    std::lock_guard<std::mutex> guard(m_holdersLock);
    taken.swap(m_handedBack);
  }
  const uint32_t connection = connectionHandle();
  for (HandedBack& entry : taken)
    if (entry.connection == connection) pylFreeBuffer(0, &entry.buffer);
}

void VelaImplConnectionOwner::forgetHandedBack() {
  std::lock_guard<std::mutex> guard(m_holdersLock);
  m_handedBack.clear();
}
