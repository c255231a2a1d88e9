// Two threads sync the files handed over, oldest first; each file's sync
// on a descriptor of its own, closed once it is done.
#include "wub_file_syncs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Failures a sync took from the kernel while nobody waited for it (its
// receiver released as its plug-in ended). The kernel tells a failed
// writeback once: the file's next sync, the restart's, would find nothing,
// so the failure waits here for it, by the file's identity. A stale entry
// of a removed file whose inode came back fails a good file, never passes a
// bad one.
class UnheardFailures {
 public:
  void remember(dev_t dev, ino_t ino, int error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failures_.size() >= kMost) failures_.pop_front();
    failures_.push_back({dev, ino, error});
  }
  int take(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failures_.empty()) return 0;
    struct stat st {};
    if (fstat(fd, &st) != 0) return 0;
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
      if (it->dev != st.st_dev || it->ino != st.st_ino) continue;
      const int error = it->error;
      failures_.erase(it);
      return error;
    }
    return 0;
  }

 private:
  struct Failure {
    dev_t dev;
    ino_t ino;
    int error;
  };
  static constexpr size_t kMost = 4096;
  std::mutex mutex_;
  std::deque<Failure> failures_;
};

UnheardFailures& unheardFailures() {
  static auto* failures = new UnheardFailures;
  return *failures;
}

}  // namespace

class WUB_PendingSync {
 public:
  explicit WUB_PendingSync(int fd) : fd_(fd) {
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0) {
      dev_ = st.st_dev;
      ino_ = st.st_ino;
    }
  }
  int fd() const { return fd_; }
  void finish(int error) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      error_ = error;
      done_ = true;
      if (dropped_) keepUnheard();
    }
    ready_.notify_all();
  }
  int wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return done_; });
    heard_ = true;
    return error_;
  }
  // Its owner is gone without waiting: a failure the sync took or takes is
  // kept for the file's next sync.
  void drop() {
    std::lock_guard<std::mutex> lock(mutex_);
    dropped_ = true;
    if (done_) keepUnheard();
  }

 private:
  void keepUnheard() {
    if (error_ != 0 && error_ != ECANCELED && !heard_ && ino_ != 0)
      unheardFailures().remember(dev_, ino_, error_);
    heard_ = true;
  }

  const int fd_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  std::mutex mutex_;
  std::condition_variable ready_;
  bool done_ = false;
  bool heard_ = false;
  bool dropped_ = false;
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
      // Finished before its descriptor goes: a failure nobody waits for is
      // kept by then.
      sync->finish(WUB_SyncNow(sync->fd()));
      close(sync->fd());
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
  if (!pending_) return;
  if (pending_->fd() >= 0 && syncThreads().withdraw(pending_)) {
    close(pending_->fd());
    pending_->finish(ECANCELED);
    return;
  }
  // Begun, or done: a failure it took is nobody's to hear now.
  pending_->drop();
}

int WUB_SyncNow(int fd) {
  const int error = fdatasync(fd) == 0 ? 0 : errno;
  const int unheard = unheardFailures().take(fd);
  return error != 0 ? error : unheard;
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
