#include "input_wait.h"

#include <poll.h>
#include <sched.h>

#include <algorithm>

#include "oslayer/spin_wait.h"

namespace mqsc {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

// A look takes a microsecond or two; one that took this long ran behind
// another process: the CPU is wanted, and the wait sleeps.
constexpr microseconds kSpinGap{10};
// Waits that sleep at once after looks that ran behind others, at most.
constexpr uint32_t kMostSkips = 1024;

int64_t microsOf(Clock::duration span) {
  return std::chrono::duration_cast<microseconds>(span).count();
}

timespec timespecOf(Clock::duration span) {
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
  return {static_cast<time_t>(nanos / 1000000000), static_cast<long>(nanos % 1000000000)};
}

}  // namespace

InputWait::InputWait() { reset(); }

void InputWait::reset() {
  spins_ = osl::mayRunOnSeveralCpus();
  for (auto& pace : paces_) pace = std::make_unique<osl::AnswerPace>(kSpinBound.count());
  backoff_ = skips_ = 0;
  lastEnd_ = {};
}

bool InputWait::wait(int fd, const timeval* timeout, Await what) {
  pollfd in{fd, POLLIN, 0};
  const Clock::duration limit =
      timeout ? std::chrono::seconds(timeout->tv_sec) + microseconds(timeout->tv_usec)
              : Clock::duration::max();
  // What is there already needs no waiting, and teaches the pace nothing.
  if (const int ready = poll(&in, 1, 0); ready != 0 || limit <= Clock::duration::zero())
    return ready != 0;
  osl::AnswerPace& pace = *paces_[static_cast<size_t>(what)];
  const Clock::time_point start = Clock::now();
  // The work since the last wait: input that was there at once is part of it.
  if (lastEnd_ != Clock::time_point{}) pace.worked(microsOf(start - lastEnd_));
  osl::AnswerPace::Plan plan = spins_ && skips_ == 0 ? pace.plan() : osl::AnswerPace::Plan{};
  if (skips_ != 0) --skips_;
  // An answer not due before the time runs out is not looked for.
  if (microseconds(plan.sleepMicros) >= limit) plan = {};
  // A limit too far to add (none, or centuries) never ends.
  const Clock::time_point end =
      limit >= Clock::time_point::max() - start ? Clock::time_point::max() : start + limit;
  const auto answered = [&](int ready) {
    lastEnd_ = Clock::now();
    pace.answered(microsOf(lastEnd_ - start));
    return ready != 0;
  };
  if (plan.sleepMicros > 0) {
    const timespec first = timespecOf(microseconds(plan.sleepMicros));
    if (const int ready = ppoll(&in, 1, &first, nullptr); ready != 0) return answered(ready);
    pace.sleptLate(microsOf(Clock::now() - start) - plan.sleepMicros);
  }
  const Clock::time_point spinEnd = std::min(start + microseconds(plan.spinUntil), end);
  for (Clock::time_point was = Clock::now(), now = was; now < spinEnd; was = now) {
    if (poll(&in, 1, 0) != 0) {
      backoff_ /= 2;
      return answered(1);
    }
    sched_yield();
    now = Clock::now();
    if (now - was > kSpinGap) {
      // The CPUs are busy: the next waits sleep at once, twice as many
      // each time it comes, half as many after a look that was answered.
      backoff_ = std::min(std::max(backoff_ * 2, 1u), kMostSkips);
      skips_ = backoff_;
      break;
    }
  }
  if (!timeout) return answered(ppoll(&in, 1, nullptr, nullptr));
  const Clock::duration rest = end - Clock::now();
  if (rest <= Clock::duration::zero()) return answered(0);
  const timespec left = timespecOf(rest);
  return answered(ppoll(&in, 1, &left, nullptr));
}

}  // namespace mqsc
