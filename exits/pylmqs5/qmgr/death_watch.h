// Learns, without looking, that another process of the queue manager has
// ended (shared/life_table.h): a thread of this process holds the
// process's entry while the queue manager is open and sleeps on the
// others'. When one ends it waits until the process is gone and has the
// ended process's work recovered: its units, held messages and dynamic
// queues come back and wake the gets of their queues, so those sleep
// until a message can come. Where the table cannot tell (no entry was
// free, a kernel without futex_waitv, a child forked without the thread),
// the waiting gets look for dead owners themselves (owner_watch.h).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "shared/life_table.h"
#include "shared/shared_state.h"

namespace mqs {

class DeathWatch {
 public:
  // `recover` recovers the work of every ended owner; false when it failed
  // (it is tried again later).
  DeathWatch(SharedState& state, std::function<bool()> recover);
  ~DeathWatch();
  DeathWatch(const DeathWatch&) = delete;
  DeathWatch& operator=(const DeathWatch&) = delete;

  // True while the watch covers this process: its waiting gets need not
  // look for dead owners.
  bool covers() const;

  // How often the watch looks where the table cannot tell an end.
  static constexpr int64_t kLooseMillis = 250;
  // The watch thread's name, as tools show it (at most 15 bytes).
  static constexpr const char* kThreadName = "qmgr lives";

 private:
  void run();
  // Recovers the work of the entry's ended owner and frees the entry.
  bool seeTo(int entry);
  void pause(int64_t millis);

  LifeTable& table_;
  std::function<bool()> recover_;
  const pid_t pid_;
  uint32_t stop_ = 0;
  std::mutex startMutex_;
  std::condition_variable started_;
  bool entered_ = false;  // the thread has tried to take its entry
  int entry_ = -1;
  std::atomic<bool> covering_{false};
  std::unique_ptr<std::thread> thread_;
};

}  // namespace mqs
