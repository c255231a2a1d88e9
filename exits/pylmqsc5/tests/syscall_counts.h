// Counts the calls the code under test makes to the kernel's waits and
// sends, on the calling thread, while a count is open. The calls still go to the C library
// (and the real socket): the counting wraps them, it answers nothing itself.
#pragma once

#include <cstdint>

namespace mqsc_test {

struct WaitCalls {
  uint32_t polls = 0;
  uint32_t ppolls = 0;
  uint32_t yields = 0;
  uint32_t cpuClockReads = 0;  // the calling thread's CPU clock
  uint32_t sends = 0;          // sends that go out at once
  uint32_t heldSends = 0;      // sends held for the next one (MSG_MORE)
};

// Counts this thread's calls until it ends.
class WaitCallCount {
 public:
  WaitCallCount();
  ~WaitCallCount();
  WaitCallCount(const WaitCallCount&) = delete;
  WaitCallCount& operator=(const WaitCallCount&) = delete;
  WaitCalls calls() const;
};

}  // namespace mqsc_test
