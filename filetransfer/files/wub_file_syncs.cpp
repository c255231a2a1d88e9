// Two threads sync the files handed over, oldest first; each file's sync
// on a descriptor of its own, closed once it is done.
#include "wub_file_syncs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class WUB_PendingSync {
 public:
  explicit WUB_PendingSync(int fd) : fd_(fd) {}
  int fd() const { return fd_; }
  void finish(int error) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      error_ = error;
      done_ = true;
    }
    ready_.notify_all();
  }
  int wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return done_; });
    return error_;
  }

 private:
  const int fd_;
  std::mutex mutex_;
  std::condition_variable ready_;
  bool done_ = false;
  int error_ = 0;
};

namespace {

// Enough to keep the disk's queue busy while the receiver goes on; the bound
// keeps the descriptors held by waiting syncs few.
constexpr size_t kThreads = 2;
constexpr size_t kMostWaiting = 64;

class SyncThreads {
 public:
  SyncThreads() {
    for (size_t i = 0; i < kThreads; ++i) std::thread([this] { run(); }).detach();
  }

  void add(const std::shared_ptr<WUB_PendingSync>& sync) {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return waiting_.size() < kMostWaiting; });
    waiting_.push_back(sync);
    work_.notify_one();
  }

  // Takes sync out of the queue when no thread has begun it.
  bool withdraw(const std::shared_ptr<WUB_PendingSync>& sync) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
      if (*it != sync) continue;
      waiting_.erase(it);
      room_.notify_one();
      return true;
    }
    return false;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return !waiting_.empty(); });
      std::shared_ptr<WUB_PendingSync> sync = std::move(waiting_.front());
      waiting_.pop_front();
      room_.notify_one();
      lock.unlock();
      const int error = fdatasync(sync->fd()) == 0 ? 0 : errno;
      close(sync->fd());
      sync->finish(error);
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable room_;
  std::deque<std::shared_ptr<WUB_PendingSync>> waiting_;
};

// Made once and never ended: a sync handed over while the process exits
// still finds its threads.
SyncThreads& syncThreads() {
  static SyncThreads* threads = new SyncThreads;
  return *threads;
}

}  // namespace

WUB_FileSync::WUB_FileSync(std::shared_ptr<WUB_PendingSync> pending)
    : pending_(std::move(pending)) {}

WUB_FileSync::~WUB_FileSync() {
  // Dropped unwaited (its receiver released as its plug-in ends, or its set
  // failed): one no thread has begun is not done, so its descriptor goes
  // now and a failure of the file's writes stays unseen, for the next sync
  // of the file (the restart's) to report.
  if (pending_ && pending_->fd() >= 0 && syncThreads().withdraw(pending_)) {
    close(pending_->fd());
    pending_->finish(ECANCELED);
  }
}

int WUB_FileSync::wait() { return pending_ ? pending_->wait() : EBADF; }

std::unique_ptr<WUB_FileSync> WUB_StartSync(int fd) {
  const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) {
    auto failed = std::make_shared<WUB_PendingSync>(-1);
    failed->finish(errno);
    return std::make_unique<WUB_FileSync>(std::move(failed));
  }
  auto pending = std::make_shared<WUB_PendingSync>(own);
  syncThreads().add(pending);
  return std::make_unique<WUB_FileSync>(std::move(pending));
}
