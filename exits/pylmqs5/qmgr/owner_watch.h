// The waiting gets of one queue manager in this process. A message held by
// a process that died must come back to a waiting get, and only a look can
// tell that the holder died; one of the waiting gets, the watcher, sleeps
// short enough to look, while the rest sleep until their queue changes or
// their time runs out. A watcher that leaves hands the watch on by waking
// another waiting get, which then takes it.
#pragma once

#include <mutex>
#include <vector>

#include "shared/shared_state.h"

namespace mqs {

class OwnerWatch {
 public:
  // True when `wait` holds the watch, taking it when nobody does. Asked
  // after the wait is armed, so a hand-over never finds it unarmed.
  bool watches(QueueWait& wait);

  // A waiting get, for as long as it waits.
  class Member {
   public:
    Member(OwnerWatch& watch, QueueWait& wait);
    ~Member();
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

   private:
    OwnerWatch& watch_;
    QueueWait& wait_;
  };

 private:
  std::mutex mutex_;
  std::vector<QueueWait*> waiting_;
  QueueWait* watcher_ = nullptr;
};

}  // namespace mqs
