// The raise and the lowering of a cancel: its mark, the generation word a
// sleep watches and the descriptor a poll watches (-1: none).
#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>

namespace osl::cancel_mark {

inline void raise(std::atomic<bool>& mark, uint32_t* generation, int descriptor) noexcept {
  mark.store(true, std::memory_order_seq_cst);
  __atomic_add_fetch(generation, 1, __ATOMIC_SEQ_CST);
  syscall(SYS_futex, generation, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
  if (descriptor >= 0) {
    const uint64_t one = 1;
    // A full counter is readable already.
    [[maybe_unused]] const ssize_t written = write(descriptor, &one, sizeof one);
  }
}

inline void lower(std::atomic<bool>& mark, int descriptor) noexcept {
  mark.store(false, std::memory_order_seq_cst);
  if (descriptor >= 0) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read_ = read(descriptor, &count, sizeof count);
  }
}

}  // namespace osl::cancel_mark
