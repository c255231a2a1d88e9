#include "oslayer/wait_cancel.h"

#include <linux/futex.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

#include "cancel_mark.h"
#include "oslayer/futex_word.h"
#include "oslayer/own_wait_cancel.h"

namespace osl {
namespace {

// Without futex_waitv a sleep looks at the cancel at least this often.
constexpr int64_t kFallbackSliceMicros = 10000;

std::atomic<bool> cancelled{false};
std::atomic<int> descriptor{-1};
// Moves at every cancel: a sleep that read it before its last look at the
// cancel sleeps on it too, so a cancel after that look changes the value
// the kernel compares or wakes the sleep.
uint32_t cancelGeneration = 0;
std::atomic<void (*)()> beforeSleepHook{nullptr};
std::atomic<bool> vectorWaitMissing{false};

int ensureDescriptor() noexcept {
  int fd = descriptor.load(std::memory_order_acquire);
  if (fd >= 0) return fd;
  const int made = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (made < 0) return -1;
  if (descriptor.compare_exchange_strong(fd, made, std::memory_order_acq_rel)) return made;
  close(made);
  return fd;
}

uint32_t generationNow() noexcept { return __atomic_load_n(&cancelGeneration, __ATOMIC_SEQ_CST); }

timespec deadlineAfter(int64_t micros) noexcept {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  int64_t nanos = now.tv_nsec + (micros % 1000000) * 1000;
  timespec deadline{
      now.tv_sec + static_cast<time_t>(micros / 1000000) + static_cast<time_t>(nanos / 1000000000),
      static_cast<long>(nanos % 1000000000)};
  return deadline;
}

// The word and the cancels' generations at once (the bound cancel's too
// when `own` is given): -1 with errno ENOSYS where the kernel lacks the call.
long waitOnAll(uint32_t* word, uint32_t expected, uint32_t generation, OwnWaitCancel* own,
               uint32_t ownGeneration, const timespec& deadline) noexcept {
  futex_waitv waiters[3] = {};
  waiters[0].val = expected;
  waiters[0].uaddr = reinterpret_cast<uintptr_t>(word);
  waiters[0].flags = FUTEX_32;
  waiters[1].val = generation;
  waiters[1].uaddr = reinterpret_cast<uintptr_t>(&cancelGeneration);
  waiters[1].flags = FUTEX_32 | FUTEX_PRIVATE_FLAG;
  if (own) {
    waiters[2].val = ownGeneration;
    waiters[2].uaddr = reinterpret_cast<uintptr_t>(own->generation());
    waiters[2].flags = FUTEX_32 | FUTEX_PRIVATE_FLAG;
  }
  return syscall(SYS_futex_waitv, waiters, own ? 3 : 2, 0, &deadline, CLOCK_MONOTONIC);
}

uint32_t ownGenerationNow(OwnWaitCancel* own) noexcept {
  return own ? __atomic_load_n(own->generation(), __ATOMIC_SEQ_CST) : 0;
}

// Short slices of a plain sleep, looking at the cancel between them.
SleepEnd sleepInSlices(uint32_t* word, uint32_t expected, int64_t micros) noexcept {
  const timespec deadline = deadlineAfter(micros);
  for (;;) {
    if (waitsCancelled()) return SleepEnd::Cancelled;
    if (__atomic_load_n(word, __ATOMIC_SEQ_CST) != expected) return SleepEnd::Woken;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t left =
        (deadline.tv_sec - now.tv_sec) * 1000000 + (deadline.tv_nsec - now.tv_nsec) / 1000;
    if (left <= 0) return SleepEnd::TimedOut;
    futexWaitMicros(word, expected, left < kFallbackSliceMicros ? left : kFallbackSliceMicros);
  }
}

}  // namespace

void cancelWaits() noexcept {
  cancel_mark::raise(cancelled, &cancelGeneration, ensureDescriptor());
}

void resumeWaits() noexcept {
  cancel_mark::lower(cancelled, descriptor.load(std::memory_order_acquire));
}

bool waitsCancelled() noexcept {
  if (cancelled.load(std::memory_order_seq_cst)) return true;
  const OwnWaitCancel* own = boundWaitCancel();
  return own && own->raised();
}

int waitCancelDescriptor() noexcept { return ensureDescriptor(); }

SleepEnd sleepUnlessCancelled(uint32_t* word, uint32_t expected, int64_t micros) noexcept {
  // The generations are read before the look: a cancel after it moves one.
  const uint32_t generation = generationNow();
  OwnWaitCancel* own = boundWaitCancel();
  const uint32_t ownGeneration = ownGenerationNow(own);
  if (waitsCancelled()) return SleepEnd::Cancelled;
  if (micros <= 0) return SleepEnd::TimedOut;
  if (void (*hook)() = beforeSleepHook.load(std::memory_order_acquire)) hook();
  if (vectorWaitMissing.load(std::memory_order_relaxed))
    return sleepInSlices(word, expected, micros);
  const long woken =
      waitOnAll(word, expected, generation, own, ownGeneration, deadlineAfter(micros));
  const int error = woken < 0 ? errno : 0;
  if (woken < 0 && error == ENOSYS) {
    vectorWaitMissing.store(true, std::memory_order_relaxed);
    return sleepInSlices(word, expected, micros);
  }
  if (woken == 1 || woken == 2 || generationNow() != generation ||
      ownGenerationNow(own) != ownGeneration)
    return SleepEnd::Cancelled;
  if (woken < 0 && error == ETIMEDOUT) return SleepEnd::TimedOut;
  return SleepEnd::Woken;
}

uint32_t cancelsRaised() noexcept { return generationNow(); }

bool sleepUntilCancelAfter(uint32_t count, int64_t micros) noexcept {
  if (generationNow() != count) return true;
  if (micros <= 0) return false;
  if (void (*hook)() = beforeSleepHook.load(std::memory_order_acquire)) hook();
  const timespec timeout = futexTimeoutMicros(micros);
  futexWaitPrivate(&cancelGeneration, count, &timeout);
  return generationNow() != count;
}

void setBeforeCancellableSleepForTesting(void (*hook)()) noexcept {
  beforeSleepHook.store(hook, std::memory_order_release);
}

}  // namespace osl
