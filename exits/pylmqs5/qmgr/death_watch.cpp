#include "qmgr/death_watch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <ctime>
#include <system_error>

#include "oslayer/futex_word.h"
#include "oslayer/process_identity.h"

namespace mqs {

namespace {

// A process whose last thread ended is gone within microseconds; one that
// is not gone by then lives on (its watch thread alone ended).
constexpr int kGoneWaitMillis = 1000;
// A recovery that failed (the file locked or failing) is tried again.
constexpr int64_t kRetryMillis = 1000;

// ThreadSanitizer cannot start a thread in a child forked from a process
// with threads (the tests' children that hold messages): there the child
// counts as missing, and the others look for its end.
#if defined(__SANITIZE_THREAD__)
#define MQS_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MQS_THREAD_SANITIZER 1
#endif
#endif
#ifdef MQS_THREAD_SANITIZER
std::atomic<bool> forkedChild{false};
[[maybe_unused]] const int noteForks =
    pthread_atfork(nullptr, nullptr, [] { forkedChild.store(true); });
bool mayStartThread() { return !forkedChild.load(); }
#else
bool mayStartThread() { return true; }
#endif

// Returns once the process has ended (or at most kGoneWaitMillis): the
// kernel marks a thread's locks before its process counts as ended, and
// the recovery takes only the work of owners that have.
void waitUntilGone(const osl::ProcessIdentity& owner) {
  if (!osl::processAlive(owner)) return;
  const int descriptor = static_cast<int>(syscall(SYS_pidfd_open, owner.pid, 0));
  if (descriptor < 0) return;
  if (osl::processAlive(owner)) {
    pollfd ended{descriptor, POLLIN, 0};
    poll(&ended, 1, kGoneWaitMillis);
  }
  close(descriptor);
}

}  // namespace

DeathWatch::DeathWatch(SharedState& state, std::function<bool()> recover)
    : table_(state.lives()), recover_(std::move(recover)), pid_(getpid()) {
  if (!mayStartThread()) {
    table_.enterMissing();
    return;
  }
  try {
    thread_ = std::make_unique<std::thread>([this] { run(); });
  } catch (const std::system_error&) {
    // No thread to be had: the gets look for dead owners themselves.
    table_.enterMissing();
    return;
  }
  // A get made right after the open is covered already.
  std::unique_lock lock(startMutex_);
  started_.wait(lock, [this] { return entered_; });
}

DeathWatch::~DeathWatch() {
  // A child forked without the thread has none to stop.
  if (getpid() != pid_) {
    static_cast<void>(thread_.release());
    return;
  }
  if (!thread_) return;
  __atomic_store_n(&stop_, 1u, __ATOMIC_SEQ_CST);
  osl::futexWakePrivate(&stop_, INT_MAX);
  thread_->join();
}

bool DeathWatch::covers() const {
  return covering_.load(std::memory_order_acquire) && getpid() == pid_;
}

void DeathWatch::pause(int64_t millis) {
  const timespec length{static_cast<time_t>(millis / 1000),
                        static_cast<long>((millis % 1000) * 1000000)};
  osl::futexWaitPrivate(&stop_, 0, &length);
}

bool DeathWatch::seeTo(int entry) {
  const osl::ProcessIdentity owner = table_.holder(entry);
  if (!table_.claim(entry, owner)) return true;  // another sees to it, or it was taken anew
  waitUntilGone(owner);
  const bool recovered = recover_();
  table_.release(entry, recovered, !osl::processAlive(owner));
  if (!recovered) pause(kRetryMillis);
  return recovered;
}

void DeathWatch::run() {
  pthread_setname_np(pthread_self(), kThreadName);
  entry_ = table_.enter();
  const bool canSleep = LifeTable::canSleep();
  covering_.store(entry_ >= 0 && canSleep, std::memory_order_release);
  {
    std::lock_guard lock(startMutex_);
    entered_ = true;
  }
  started_.notify_all();
  // Counted as missing: the others look for this process's end.
  if (entry_ < 0) return;
  LifeTable::Mourned mourned;
  while (__atomic_load_n(&stop_, __ATOMIC_SEQ_CST) == 0) {
    const LifeTable::Scan scan =
        canSleep ? table_.sleep(entry_, &stop_, 0, kLooseMillis, mourned) : LifeTable::Scan{};
    if (!canSleep || scan.unsupported) {
      covering_.store(false, std::memory_order_release);
      while (__atomic_load_n(&stop_, __ATOMIC_SEQ_CST) == 0)
        osl::futexWaitPrivate(&stop_, 0, nullptr);
      break;
    }
    if (scan.ended >= 0) {
      if (!seeTo(scan.ended)) mourned.reset(static_cast<size_t>(scan.ended));
    } else if (scan.loose && table_.missing()) {
      // Processes no entry covers end unseen: look for them as gets did.
      recover_();
    }
  }
  table_.leave(entry_);
}

}  // namespace mqs
