// Routines for the thread-table tests: each notes the kernel id of the
// thread it ran on, and a gated one runs until the test opens its gate.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "hozbase/hoz_sync.h"
#include "hozbase/thread_table.h"
#include "oslayer/process.h"

namespace hoz::testing {

struct Probe {
  std::atomic<uint64_t> ranOn{0};
  std::atomic<int> ownHandleCode{0};
  HozEvent gate;
  bool gated = false;
};

inline int probeRoutine(void* argument) {
  auto* probe = static_cast<Probe*>(argument);
  hozThreadHandle own;
  probe->ownHandleCode = ReturnThreadHandle(&own);
  if (probe->gated) probe->gate.wait();
  probe->ranOn = osl::threadId();
  return 0;
}

// Whether the thread of the kernel id still exists in this process.
inline bool threadExists(uint64_t tid) {
  struct stat status {};
  return stat(("/proc/self/task/" + std::to_string(tid)).c_str(), &status) == 0;
}

template <typename Condition>
bool eventually(Condition condition) {
  for (int i = 0; i < 20000; ++i) {
    if (condition()) return true;
    std::this_thread::yield();
  }
  return condition();
}

}  // namespace hoz::testing
