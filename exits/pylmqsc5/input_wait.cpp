#include "input_wait.h"

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

#include "oslayer/own_wait_cancel.h"
#include "oslayer/spin_wait.h"
#include "oslayer/wait_cancel.h"

namespace mqsc {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

// A look takes a microsecond or two; one that took this long ran behind
// another process: the CPU is wanted, and the wait sleeps.
constexpr microseconds kSpinGap{10};
// A look that reads the ring's mark offers the CPU to others this often.
constexpr microseconds kOfferEvery{2};
// Waits that sleep at once after looks that ran behind others, at most.
constexpr uint32_t kMostSkips = 1024;
// A waiting thread whose CPU passes this share of its time (thousandths)
// looks within the budget; below it, the looks cost nobody the half.
constexpr int64_t kMostCpuShare = 450;
// The share is measured over periods at least this long, a few dozen
// requests, and smoothed over about four of them.
constexpr Clock::duration kSharePeriod = std::chrono::milliseconds(4);

// The process's broker connections, one wait each. Relaxed: a wait that
// reads a count a moment old looks, or sleeps, once more than it should.
std::atomic<uint32_t> connectedWaits{0};

int64_t microsOf(Clock::duration span) {
  return std::chrono::duration_cast<microseconds>(span).count();
}

timespec timespecOf(Clock::duration span) {
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
  return {static_cast<time_t>(nanos / 1000000000), static_cast<long>(nanos % 1000000000)};
}

// The plan's first sleep ends shortly before the answer is due; the
// default timer slack (50 µs) would end it after. The thread's own slack
// is kept for its other sleeps; it is read again once a share period, not
// at every sleep.
constexpr unsigned long kSleepSlackNanos = 1000;

int64_t threadCpuNanos() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

struct OwnSlack {
  int nanos = -1;  // -1 not read yet
  Clock::time_point readAt{};
};
thread_local OwnSlack ownSlack;

// What a sleep's poll gives besides poll's own answers: the process's
// cancel of waits, or the thread's own, was raised.
constexpr int kCancelled = -2;

// Polls the socket, and the cancel's descriptor when it is watched, until
// `until` (max(): no limit). A signal does not end the sleep, nor start
// it again with its whole time: it goes on with what is left.
int sleepUntil(pollfd* in, nfds_t count, Clock::time_point until) {
  for (;;) {
    timespec left{};
    const timespec* span = nullptr;
    if (until != Clock::time_point::max()) {
      const Clock::duration rest = until - Clock::now();
      left = rest > Clock::duration::zero() ? timespecOf(rest) : timespec{};
      span = &left;
    }
    const int ready = ppoll(in, count, span, nullptr);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return ready;
    if (in[0].revents != 0) return ready;
    if (osl::waitsCancelled()) return kCancelled;
    count = 1;  // readable, but resumed meanwhile: the socket alone from here
  }
}

int sleepPrecisely(pollfd* in, nfds_t count, Clock::duration span, Clock::time_point now) {
  if (ownSlack.nanos < 0 || now - ownSlack.readAt >= kSharePeriod) {
    ownSlack.nanos = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    ownSlack.readAt = now;
  }
  const int own = ownSlack.nanos;
  const bool changed = own > 0 && static_cast<unsigned long>(own) != kSleepSlackNanos &&
                       prctl(PR_SET_TIMERSLACK, kSleepSlackNanos, 0, 0, 0) == 0;
  const int ready = sleepUntil(in, count, now + span);
  if (changed) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(own), 0, 0, 0);
  return ready;
}

}  // namespace

InputWait::InputWait() { reset(-1); }

uint32_t InputWait::connections() { return connectedWaits.load(std::memory_order_relaxed); }

void InputWait::countConnection(bool connected) {
  if (connected == counted_) return;
  counted_ = connected;
  if (connected)
    connectedWaits.fetch_add(1, std::memory_order_relaxed);
  else
    connectedWaits.fetch_sub(1, std::memory_order_relaxed);
}

void InputWait::reset(int fd) {
  spins_ = osl::mayRunOnSeveralCpus();
  // Only a waiter that looks reads the marks.
  unwatch();
  countConnection(fd >= 0);
  if (spins_ && connections() <= 1 && arrivals_.watch(fd)) watched_ = fd;
  for (auto& pace : paces_) pace = std::make_unique<osl::AnswerPace>(kSpinBound.count());
  backoff_ = skips_ = 0;
  waited_ = false;
  share_ = periodCpu_ = -1;
}

void InputWait::noteShare(Clock::time_point now) {
  if (periodCpu_ < 0 || !pthread_equal(lastThread_, pthread_self())) {
    periodCpu_ = threadCpuNanos();
    periodStart_ = now;
    return;
  }
  if (now - periodStart_ < kSharePeriod) return;
  const int64_t cpuNanos = threadCpuNanos();
  const int64_t wall =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now - periodStart_).count();
  const int64_t sample = (cpuNanos - periodCpu_) * 1000 / wall;
  share_ = share_ < 0 ? sample : share_ + (sample - share_) / 4;
  periodCpu_ = cpuNanos;
  periodStart_ = now;
}

bool InputWait::wait(int fd, const timeval* timeout, Await what, bool empty, bool cancellable) {
  if (cancellable && osl::waitsCancelled()) return false;
  // The socket, then the process's cancel and the one bound to this thread.
  pollfd watched[3] = {{fd, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
  pollfd& in = watched[0];
  nfds_t count = 1;
  if (cancellable) {
    const osl::OwnWaitCancel* own = osl::boundWaitCancel();
    for (const int cancel : {osl::waitCancelDescriptor(), own ? own->descriptor() : -1})
      if (cancel >= 0) watched[count++].fd = cancel;
  }
  const Clock::duration limit =
      timeout ? std::chrono::seconds(timeout->tv_sec) + microseconds(timeout->tv_usec)
              : Clock::duration::max();
  // What is there already needs no waiting, and teaches the pace nothing.
  if (limit <= Clock::duration::zero()) return !empty && poll(&in, 1, 0) != 0;
  if (!empty && poll(&in, 1, 0) != 0) return true;
  osl::AnswerPace& pace = *paces_[static_cast<size_t>(what)];
  const Clock::time_point start = Clock::now();
  // The thread's time since the last wait, input that was there at once
  // included: its work, on the CPU unless others took it (then the looks
  // keep to a stricter budget, as they should). Another thread's time says
  // nothing of it.
  if (waited_ && pthread_equal(lastThread_, pthread_self()))
    pace.worked(microsOf(start - lastEnd_));
  // Beside another connection's waits none looks; nor is the socket
  // watched for looks (each arrival costs the kernel a completion).
  const bool looking = looks();
  if (!looking && watched_ >= 0) unwatch();
  osl::AnswerPace::Plan plan =
      looking && skips_ == 0 ? pace.plan(share_ > kMostCpuShare) : osl::AnswerPace::Plan{};
  if (skips_ != 0) --skips_;
  // An answer not due before the time runs out is not looked for.
  if (microseconds(plan.sleepMicros) >= limit) plan = {};
  // A limit too far to add (none, or centuries) never ends.
  const Clock::time_point end =
      limit >= Clock::time_point::max() - start ? Clock::time_point::max() : start + limit;
  const int64_t limitMicros = timeout ? microsOf(limit) : INT64_MAX;
  // `woke`: the answer woke a sleep, which ends late as a timed one does.
  const auto answered = [&](int ready, bool woke) {
    const Clock::time_point now = Clock::now();
    // A cancelled wait learnt nothing of its answers.
    if (ready == kCancelled) return false;
    noteShare(now);
    waited_ = true;
    lastEnd_ = now;
    lastThread_ = pthread_self();
    const int64_t took = microsOf(now - start);
    if (ready == 0)
      pace.ranOut(limitMicros, took);
    else if (woke && ready > 0)
      pace.awoke(took);
    else
      pace.answered(took);
    return ready != 0;
  };
  if (plan.sleepMicros > 0) {
    if (const int ready = sleepPrecisely(watched, count, microseconds(plan.sleepMicros), start);
        ready != 0)
      return answered(ready, true);
    pace.sleptLate(microsOf(Clock::now() - start) - plan.sleepMicros);
  }
  const Clock::time_point spinEnd = std::min(start + microseconds(plan.spinUntil), end);
  // With the socket watched a look reads the ring's mark, and asks the
  // socket only once bytes came (a mark of bytes the caller read since it
  // last took the marks costs one question); the CPU is offered to others
  // every few microseconds rather than at every look.
  const bool marks = spinEnd > start && fd == watched_ && arrivals_.watching();
  Clock::time_point offered = start;
  for (Clock::time_point was = Clock::now(), now = was; now < spinEnd; was = now) {
    if (!marks || arrivals_.marked()) {
      if (marks) arrivals_.take();
      if (poll(&in, 1, 0) != 0) {
        backoff_ /= 2;
        return answered(1, false);
      }
    }
    if (!marks || now - offered >= kOfferEvery) {
      sched_yield();
      offered = now;
    } else {
      osl::cpuRelax();
    }
    now = Clock::now();
    if (now - was > kSpinGap) {
      // The CPUs are busy: the next waits sleep at once, twice as many
      // each time it comes, half as many after a look that was answered.
      backoff_ = std::min(std::max(backoff_ * 2, 1u), kMostSkips);
      skips_ = backoff_;
      break;
    }
  }
  if (cancellable && osl::waitsCancelled()) return answered(kCancelled, false);
  if (end != Clock::time_point::max() && end - Clock::now() <= Clock::duration::zero())
    return answered(0, false);
  return answered(sleepUntil(watched, count, end), true);
}

}  // namespace mqsc
