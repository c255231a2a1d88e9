#include "oslayer/wait_cancel.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <climits>

#include "oslayer/futex_word.h"

namespace osl {
namespace {

// Waits on words at the same time, at most; one past them is ended by the
// end of its (short) sleep instead.
constexpr int kWakeSlots = 64;

std::atomic<bool> cancelled{false};
std::atomic<int> descriptor{-1};
std::atomic<uint32_t*> words[kWakeSlots];

int ensureDescriptor() noexcept {
  int fd = descriptor.load(std::memory_order_acquire);
  if (fd >= 0) return fd;
  const int made = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (made < 0) return -1;
  if (descriptor.compare_exchange_strong(fd, made, std::memory_order_acq_rel)) return made;
  close(made);
  return fd;
}

}  // namespace

void cancelWaits() noexcept {
  cancelled.store(true, std::memory_order_seq_cst);
  if (const int fd = ensureDescriptor(); fd >= 0) {
    const uint64_t one = 1;
    // A full counter is readable already.
    [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
  }
  for (auto& slot : words) {
    if (uint32_t* word = slot.load(std::memory_order_seq_cst)) futexWake(word, INT_MAX);
  }
}

void resumeWaits() noexcept {
  cancelled.store(false, std::memory_order_seq_cst);
  if (const int fd = descriptor.load(std::memory_order_acquire); fd >= 0) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read_ = read(fd, &count, sizeof count);
  }
}

bool waitsCancelled() noexcept { return cancelled.load(std::memory_order_seq_cst); }

int waitCancelDescriptor() noexcept { return ensureDescriptor(); }

CancelWake::CancelWake(uint32_t* word) noexcept {
  for (int i = 0; i < kWakeSlots; ++i) {
    uint32_t* none = nullptr;
    if (words[i].compare_exchange_strong(none, word, std::memory_order_seq_cst)) {
      slot_ = i;
      return;
    }
  }
}

CancelWake::~CancelWake() {
  if (slot_ >= 0) words[slot_].store(nullptr, std::memory_order_seq_cst);
}

}  // namespace osl
