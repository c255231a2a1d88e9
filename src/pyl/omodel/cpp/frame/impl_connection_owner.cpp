#include "frame/impl_connection_owner.h"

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
