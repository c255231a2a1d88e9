// The origin of one in-flight event, shared by every structure that keeps
// the event: the reporting process's platform, node and element, and the
// time the model orders the event by. Counted like a cached record.
#pragma once

#include <atomic>
#include <cstdint>

#include "hozbase/anchor_layout.h"
#include "hozbase/kept_store.h"
#include "hozbase/time_value.h"

namespace hoz {

inline constexpr size_t kExtraTextBytes = 133;

class ExtraInflight {
 public:
  // Plain: Users 0, Received now; the caller fills the rest.
  ExtraInflight();
  // From a local attached service and the record's time stamp.
  ExtraInflight(const InlineServiceInfo& service, TimeValue stamp);
  ExtraInflight(const ExtraInflight&) = delete;
  ExtraInflight& operator=(const ExtraInflight&) = delete;

  void Print() const;

  // The holders, and the mark of an open adding window
  // (hozbase/user_count.h).
  std::atomic<int> Users{0};
  // Made by MakeKeptExtra: kept for the next one once released.
  bool kept = false;
  uint32_t EnvironmentType = 0;
  char Node[kExtraTextBytes] = {};
  char Element[kExtraTextBytes] = {};
  TimeValue Received;
};

// A plain origin (as the plain constructor makes it) for an event the model
// derives under the element lock and whose window closes there: taken
// from, and given back to, a store of its own. Null when memory fails.
ExtraInflight* MakeKeptExtra();

// The adding protocol of the cached records: at 0 users, the window
// closed, the extra is freed and the caller's pointer cleared.
void BeginAddUsers(ExtraInflight** extra);
void IncrementUsers(ExtraInflight** extra);
void EndAddUsers(ExtraInflight** extra);
void DecrementUsers(ExtraInflight** extra);

}  // namespace hoz
