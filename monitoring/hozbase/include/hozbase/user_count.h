// The count of the holders of a shared record, with its adding window:
// while the window is open the count carries a mark that no holder's
// release can take it under, so a holder that lets go meanwhile never
// frees what the window's owner still links, and nobody takes a lock.
#pragma once

#include <atomic>

namespace hoz::user_count {

inline constexpr int kWindow = 1 << 30;

// A record nobody else holds yet opens its window.
inline void Open(std::atomic<int>& users) { users.store(kWindow, std::memory_order_relaxed); }
inline void Add(std::atomic<int>& users) { users.fetch_add(1, std::memory_order_relaxed); }
// True when nobody holds the record once the window closes: the caller
// frees it.
inline bool Close(std::atomic<int>& users) {
  return users.fetch_sub(kWindow, std::memory_order_acq_rel) == kWindow;
}
// True when the caller was the last holder.
inline bool Drop(std::atomic<int>& users) {
  return users.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

}  // namespace hoz::user_count
