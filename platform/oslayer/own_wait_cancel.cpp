#include "oslayer/own_wait_cancel.h"

#include <linux/futex.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace osl {
namespace {
thread_local OwnWaitCancel* bound = nullptr;
}  // namespace

OwnWaitCancel::OwnWaitCancel() noexcept : descriptor_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

OwnWaitCancel::~OwnWaitCancel() {
  if (descriptor_ >= 0) close(descriptor_);
}

void OwnWaitCancel::raise() noexcept {
  raised_.store(true, std::memory_order_seq_cst);
  __atomic_add_fetch(&generation_, 1, __ATOMIC_SEQ_CST);
  syscall(SYS_futex, &generation_, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
  if (descriptor_ >= 0) {
    const uint64_t one = 1;
    // A full counter is readable already.
    [[maybe_unused]] const ssize_t written = write(descriptor_, &one, sizeof one);
  }
}

void OwnWaitCancel::lower() noexcept {
  raised_.store(false, std::memory_order_seq_cst);
  if (descriptor_ >= 0) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read_ = read(descriptor_, &count, sizeof count);
  }
}

BoundWaitCancel::BoundWaitCancel(OwnWaitCancel* cancel) noexcept : before_(bound) {
  bound = cancel;
}

BoundWaitCancel::~BoundWaitCancel() { bound = before_; }

OwnWaitCancel* boundWaitCancel() noexcept { return bound; }

}  // namespace osl
