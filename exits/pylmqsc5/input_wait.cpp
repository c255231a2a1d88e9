#include "input_wait.h"

#include <poll.h>
#include <sched.h>

#include <algorithm>

#include "oslayer/spin_wait.h"

namespace mqsc {
namespace {

using Clock = std::chrono::steady_clock;

// A look takes a microsecond or two; one that took this long ran behind
// another process: the CPU is wanted, and the wait sleeps.
constexpr std::chrono::microseconds kSpinGap{10};
// Waits that sleep at once after spins that ran behind others, at most.
constexpr uint32_t kMostSkips = 1024;

}  // namespace

void InputWait::reset() {
  spins_ = osl::mayRunOnSeveralCpus();
  quick_.fill(true);
  backoff_ = skips_ = 0;
}

bool InputWait::wait(int fd, const timeval* timeout, Await what) {
  pollfd in{fd, POLLIN, 0};
  const Clock::duration limit =
      timeout ? std::chrono::seconds(timeout->tv_sec) + std::chrono::microseconds(timeout->tv_usec)
              : Clock::duration::max();
  if (limit <= Clock::duration::zero()) return poll(&in, 1, 0) != 0;
  const Clock::time_point start = Clock::now();
  bool& quick = quick_[static_cast<size_t>(what)];
  Clock::time_point now = start;
  const bool spin = spins_ && quick && skips_ == 0;
  if (skips_ != 0) --skips_;
  if (spin) {
    const Clock::time_point spinEnd = start + std::min<Clock::duration>(kSpinBound, limit);
    for (;;) {
      if (poll(&in, 1, 0) != 0) {
        backoff_ /= 2;
        return true;
      }
      sched_yield();
      const Clock::time_point was = now;
      now = Clock::now();
      if (now >= spinEnd) break;
      if (now - was > kSpinGap) {
        // The CPUs are busy: the next waits sleep at once, twice as many
        // each time it comes, half as many after a spin that was answered.
        backoff_ = std::min(std::max(backoff_ * 2, 1u), kMostSkips);
        skips_ = backoff_;
        break;
      }
    }
  }
  timespec left{};
  if (timeout) {
    const auto rest = std::chrono::duration_cast<std::chrono::nanoseconds>(limit - (now - start));
    if (rest <= std::chrono::nanoseconds::zero()) {
      quick = false;
      return false;
    }
    left.tv_sec = static_cast<time_t>(rest.count() / 1000000000);
    left.tv_nsec = static_cast<long>(rest.count() % 1000000000);
  }
  const int ready = ppoll(&in, 1, timeout ? &left : nullptr, nullptr);
  quick = ready > 0 && Clock::now() - start < kSpinBound;
  return ready != 0;
}

}  // namespace mqsc
