// A cancel of one owner's waits, beside the process's: a worker's stop,
// raised from another thread, ends the cancellable waits of the thread it
// is bound to and of no other, as the process's cancel ends them all.
#pragma once

#include <atomic>
#include <cstdint>

#include "oslayer_export.h"

namespace osl {

class OSLAYER_EXPORT OwnWaitCancel {
 public:
  OwnWaitCancel() noexcept;
  ~OwnWaitCancel();
  OwnWaitCancel(const OwnWaitCancel&) = delete;
  OwnWaitCancel& operator=(const OwnWaitCancel&) = delete;

  // Raises it and wakes the waits of the threads it is bound to; it stays
  // raised until lowered, so a wait that begins later does not sleep.
  void raise() noexcept;
  void lower() noexcept;
  bool raised() const noexcept { return raised_.load(std::memory_order_seq_cst); }

  // Moves at every raise (a futex word a sleep watches).
  uint32_t* generation() noexcept { return &generation_; }
  // Readable while it is raised, for waits that poll; -1 when none could
  // be made.
  int descriptor() const noexcept { return descriptor_; }

 private:
  std::atomic<bool> raised_{false};
  uint32_t generation_ = 0;
  const int descriptor_;
};

// Binds a cancel to the calling thread while it lives (the one bound before
// comes back after): that thread's cancellable waits end for it too.
class OSLAYER_EXPORT BoundWaitCancel {
 public:
  explicit BoundWaitCancel(OwnWaitCancel* cancel) noexcept;
  ~BoundWaitCancel();
  BoundWaitCancel(const BoundWaitCancel&) = delete;
  BoundWaitCancel& operator=(const BoundWaitCancel&) = delete;

 private:
  OwnWaitCancel* before_;
};

// The cancel bound to the calling thread, or null.
OSLAYER_EXPORT OwnWaitCancel* boundWaitCancel() noexcept;

}  // namespace osl
