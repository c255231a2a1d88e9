/*
 * Interposes poll, ppoll, sched_yield, clock_gettime and send in the test program, so calls from
 * code linked into it can be counted before they reach the C library. A WaitCallCount opens the
 * count and its end closes it; in between, the wrappers add to this thread's tally, which calls()
 * copies out.
 */
#include "syscall_counts.h"

#include <dlfcn.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <time.h>

namespace mqsc_test {
namespace {

// Per thread, so calls made by other threads neither add to a count nor need a lock.
thread_local bool counting = false;
thread_local WaitCalls counted;

template <class Call>
Call next(const char* name) {
  // RTLD_NEXT finds the definition after this program's own; calling by plain name would recurse
  // into the wrapper.
  return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

WaitCallCount::WaitCallCount() {
  // Opening a count zeroes the tally, so a nested one would discard the outer's numbers.
  counted = {};
  counting = true;
}
WaitCallCount::~WaitCallCount() { counting = false; }
WaitCalls WaitCallCount::calls() const { return counted; }

}  // namespace mqsc_test

// The test program's own definitions come before the C library's for the
// code linked into it; each hands the call on.
extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
  static const auto real = mqsc_test::next<int (*)(pollfd*, nfds_t, int)>("poll");
  if (mqsc_test::counting) ++mqsc_test::counted.polls;
  return real(fds, count, timeout);
}

extern "C" int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
  static const auto real =
      mqsc_test::next<int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*)>("ppoll");
  if (mqsc_test::counting) ++mqsc_test::counted.ppolls;
  return real(fds, count, timeout, mask);
}

extern "C" int sched_yield() noexcept {
  static const auto real = mqsc_test::next<int (*)()>("sched_yield");
  if (mqsc_test::counting) ++mqsc_test::counted.yields;
  return real();
}

extern "C" int clock_gettime(clockid_t clock, timespec* now) noexcept {
  static const auto real = mqsc_test::next<int (*)(clockid_t, timespec*)>("clock_gettime");
  // Reads of other clocks pass through uncounted.
  if (mqsc_test::counting && clock == CLOCK_THREAD_CPUTIME_ID) ++mqsc_test::counted.cpuClockReads;
  return real(clock, now);
}

extern "C" ssize_t send(int fd, const void* bytes, size_t length, int flags) {
  static const auto real = mqsc_test::next<ssize_t (*)(int, const void*, size_t, int)>("send");
  if (mqsc_test::counting)
    ++((flags & MSG_MORE) ? mqsc_test::counted.heldSends : mqsc_test::counted.sends);
  return real(fd, bytes, length, flags);
}
