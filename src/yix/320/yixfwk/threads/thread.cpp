/*
 * Runs an entry function on a thread that others can signal, stop, join and relaunch. The mutex
 * guards the status, the thread id and one signal flag, while sleepers wait on the futex word
 * wakes_. A signaller changes state and raises the count under the mutex, then wakes the sleepers
 * after releasing it. A stop from outside is a request the body has to notice; a thread's stop of
 * itself unwinds to runEntry by an exception.
 */
#include "yixfw320/yix_thread.h"

#include <chrono>
#include <climits>
#include <ctime>

#include "oslayer/futex_word.h"
#include "oslayer/own_wait_cancel.h"
#include "threads/thread_stopped.h"
#include "yixfw320/yix_fwk_report.h"

namespace {

constexpr uint32_t kUnexpected = 0x4000000E;
constexpr uint32_t kNoThread = 0x8000000C;

using yixfwk::ThreadStopped;

// Set for threads begun by runEntry and null on others, which is how current() tells them apart.
thread_local yixThread* runningOn = nullptr;

// Splits a remaining time: 1.5 s gives 1 second and 500000000 nanoseconds. Callers pass positive
// times.
timespec timespecOf(std::chrono::steady_clock::duration rest) {
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(rest).count();
  return {static_cast<time_t>(nanos / 1000000000), static_cast<long>(nanos % 1000000000)};
}

}  // namespace

// Swallows just the self stop; another exception leaving entry would end the process. The status
// is left as the body set it.
void yixThread::runEntry(yixThread* self, Entry entry, void* arg) {
  runningOn = self;
  try {
    entry(arg);
  } catch (const ThreadStopped&) {
  }
}

yixThread* yixThread::current() { return runningOn; }

yixThread::yixThread(int value)
    : value_(value), stopCancel_(std::make_unique<osl::OwnWaitCancel>()) {}

yixThread::~yixThread() {
  int current = status();
  if (current == kRunning || current == kWaiting)
    yixfwk::reportFrameworkError(kUnexpected, "An active thread is destroyed");
  // The join comes first, so the thread itself can no longer use the members.
  joinOrDetach();
  // A signaller that armed the wake may still be making its wake call.
  while (notifying_.load(std::memory_order_acquire) != 0) std::this_thread::yield();
}

// The mutex must be held, since a launch writes threadId_ under it.
bool yixThread::isSelf() const { return threadId_ == std::this_thread::get_id(); }

// A thread cannot join itself, so an object destroyed on its own thread lets that thread go
// instead.
void yixThread::joinOrDetach() {
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id())
    thread_.detach();
  else
    thread_.join();
}

bool yixThread::isOwnThread() {
  std::lock_guard<std::mutex> lock(mutex_);
  return isSelf();
}

int yixThread::status() {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

// Drops a pending signal but leaves wakes_ alone, so a sleeper is not disturbed.
void yixThread::clear_signal() {
  std::lock_guard<std::mutex> lock(mutex_);
  m_bSignal = false;
}

// Refused with -1 on the thread itself; with nothing left to join it returns 0 at once.
int yixThread::join_thread() {
  if (std::this_thread::get_id() == thread_.get_id()) return -1;
  joinOrDetach();
  return 0;
}

int yixThread::launch_thread(Entry entry, void* arg) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (status_ == kRunning || status_ == kWaiting || status_ == kStopRequested) {
    yixfwk::reportFrameworkError(kUnexpected, "Unexpected launch issued for thread");
    return -1;
  }
  if (status_ != kCreated && status_ != kStopped) return -1;
  // A stopped thread is relaunched: its former POSIX thread is finishing.
  lock.unlock();
  // The mutex is free during the join because the finishing thread may still need it, for instance
  // in status().
  joinOrDetach();
  lock.lock();
  try {
    // The mutex is held until the id and status are set, so a new thread that asks at once for
    // either waits for the right values.
    thread_ = std::thread(runEntry, this, entry, arg);
  } catch (const std::system_error& e) {
    yixfwk::reportFrameworkError(kNoThread, "Can not create thread");
    // The status is unchanged, so a later launch may try again.
    return e.code().value();
  }
  threadId_ = thread_.get_id();
  status_ = kRunning;
  return 0;
}

int yixThread::signal_thread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    switch (status_) {
      case kCreated:
        yixfwk::reportFrameworkError(kUnexpected, "Unexpected signal issued for thread");
        return -1;
      case kRunning:
      case kWaiting:
      case kStopRequested:
        if (isSelf()) {
          yixfwk::reportFrameworkError(kUnexpected, "Unexpected signal issued for thread");
          return -1;
        }
        // Signals are not counted: two before a wait end one wait.
        m_bSignal = true;
        // A running thread finds the flag at its next wait, so no system call is needed.
        if (status_ == kRunning) return 0;
        armWake();
        break;
      default:
        return -1;
    }
  }
  wakeWaiter();
  return 0;
}

// Call with the mutex held and follow with one wakeWaiter(). The raised count makes a futex wait
// that read the old value return at once, and notifying_ holds back the destructor until the wake
// call is done.
void yixThread::armWake() {
  __atomic_add_fetch(&wakes_, 1, __ATOMIC_SEQ_CST);
  notifying_.fetch_add(1, std::memory_order_relaxed);
}

// Woken while the mutex is still held, the waiter would only block on it
// again: a second sleep and wake-up for every signal.
void yixThread::wakeWaiter() {
  // Wakes all sleepers, as callers of wait_out_for_stop() share the word with the thread's own
  // wait.
  osl::futexWakePrivate(&wakes_, INT_MAX);
  // Must be the last touch of the object: once the destructor sees zero here, the memory may go.
  notifying_.fetch_sub(1, std::memory_order_release);
}

// Returns 0 for a signal and -1 when the time runs out or the call is refused. Zero waits without
// limit; a negative length just takes a signal already pending.
int yixThread::thread_wait(long milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!isSelf() || (status_ != kRunning && status_ != kStopRequested)) {
    yixfwk::reportFrameworkError(kUnexpected, "Unexpected wait issued for thread");
    return -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  if (status_ == kRunning) status_ = kWaiting;
  // A sleep on the wake count, not a condition variable: a thread woken
  // from one takes the mutex back marked contended, and every such wait
  // then cost its unlock a wake-up call for no one.
  while (!m_bSignal) {
    timespec left{};
    if (milliseconds != 0) {
      const auto rest = deadline - std::chrono::steady_clock::now();
      // The flag was checked just before under the same lock, so a signal that arrives with the
      // deadline still wins.
      if (rest <= std::chrono::nanoseconds::zero()) break;
      left = timespecOf(rest);
    }
    // Read before the unlock: a signal given between unlock and sleep changes the count, and the
    // futex call returns instead of sleeping through it.
    const uint32_t seen = __atomic_load_n(&wakes_, __ATOMIC_SEQ_CST);
    lock.unlock();
    osl::futexWaitPrivate(&wakes_, seen, milliseconds == 0 ? nullptr : &left);
    lock.lock();
  }
  const bool signalled = m_bSignal;
  m_bSignal = false;
  // A stop that came during the wait stays visible as kStopRequested.
  if (status_ == kWaiting) status_ = kRunning;
  return signalled ? 0 : -1;
}

// Returns true when the pause ran out and false when a stop ended it. A plain signal may wake it
// early, but the loop sleeps on for the rest and leaves the flag to thread_wait().
bool yixThread::wait_out_for_stop(std::chrono::milliseconds pause) {
  const auto deadline = std::chrono::steady_clock::now() + pause;
  std::unique_lock<std::mutex> lock(mutex_);
  // Every stop from another thread raises the wake count under the mutex:
  // the count read with the status cannot miss one.
  while (status_ != kStopRequested && status_ != kStopped) {
    const auto rest = deadline - std::chrono::steady_clock::now();
    if (rest <= std::chrono::nanoseconds::zero()) return true;
    const timespec left = timespecOf(rest);
    const uint32_t seen = __atomic_load_n(&wakes_, __ATOMIC_SEQ_CST);
    lock.unlock();
    osl::futexWaitPrivate(&wakes_, seen, &left);
    lock.lock();
  }
  return false;
}

// Pass false only with the mutex already held, as it cannot be locked twice by one thread. No
// sleeper is woken.
void yixThread::set_thread_status(bool lock, int status) {
  if (lock) {
    std::lock_guard<std::mutex> guard(mutex_);
    status_ = status;
  } else {
    status_ = status;
  }
}

int yixThread::thread_stop(bool resignal) {
  bool self;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    self = isSelf();
    switch (status_) {
      case kCreated:
        yixfwk::reportFrameworkError(kUnexpected, "Unexpected stop issued for thread");
        return -1;
      case kRunning:
      case kWaiting:
        // A thread stopping itself is done at once; from outside it is merely asked.
        status_ = self ? kStopped : kStopRequested;
        break;
      case kStopRequested:
      case kStopped:
        if (self) {
          yixfwk::reportFrameworkError(kUnexpected, "Unexpected stop issued for thread");
          return -1;
        }
        // With resignal, a repeated stop sets the flag and wakes the thread again, for a body that
        // used up the first signal and went back to waiting.
        if (!resignal) return 0;
        break;
      default:
        return -1;
    }
    if (!self) {
      m_bSignal = true;
      armWake();
    }
  }
  // Thrown after the lock's scope has closed, so the body's destructors may call locking methods
  // while unwinding.
  if (self) throw ThreadStopped{};
  stopCancel_->raise();
  wakeWaiter();
  return 0;
}
