#include "wub_file_reserve.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Enough for a run of small files to find one ready while the maker keeps up.
constexpr size_t kAhead = 16;

struct Made {
  int fd;
  mode_t mode;  // what the create gave: all bits the umask leaves
};

class Reserve {
 public:
  Reserve() = default;
  Reserve(const Reserve&) = delete;
  Reserve& operator=(const Reserve&) = delete;
  ~Reserve() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (maker_.joinable()) maker_.join();
    dropLocked();
  }

  int take(int dirFd, const char* leaf, mode_t createMode) {
    struct stat folder {};
    if (fstat(dirFd, &folder) != 0) return -1;
    Made made{-1, 0};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!serves(folder)) switchTo(dirFd, folder);
      if (!ready_.empty()) {
        made = ready_.back();
        ready_.pop_back();
      }
      paused_ = false;
      if (!maker_.joinable() && folderFd_ >= 0) maker_ = std::thread([this] { makeAhead(); });
    }
    wake_.notify_one();
    if (made.fd < 0) return -1;
    // The bits a create by name gives: the asked ones the umask leaves.
    const mode_t wanted = createMode & made.mode;
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", made.fd);
    if ((wanted != made.mode && fchmod(made.fd, wanted) != 0) ||
        linkat(AT_FDCWD, self, dirFd, leaf, AT_SYMLINK_FOLLOW) != 0) {
      const int error = errno;
      close(made.fd);
      // Without /proc, or where such a file cannot get a name, none made
      // for this folder would: they are not made for it any more.
      if (error == ENOENT || error == EXDEV || error == EPERM) stopMaking(folder);
      errno = error;
      return -1;
    }
    return made.fd;
  }

  int ready(int dirFd) {
    struct stat folder {};
    if (fstat(dirFd, &folder) != 0) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    return serves(folder) ? static_cast<int>(ready_.size()) : 0;
  }

 private:
  bool serves(const struct stat& folder) const {
    return folderFd_ >= 0 && folder.st_dev == device_ && folder.st_ino == inode_;
  }

  void stopMaking(const struct stat& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!serves(folder)) return;
    unsupported_ = true;
    for (const Made& made : ready_) close(made.fd);
    ready_.clear();
  }

  void dropLocked() {
    for (const Made& made : ready_) close(made.fd);
    ready_.clear();
    if (folderFd_ >= 0) close(folderFd_);
    folderFd_ = -1;
  }

  void switchTo(int dirFd, const struct stat& folder) {
    dropLocked();
    folderFd_ = fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    device_ = folder.st_dev;
    inode_ = folder.st_ino;
    ++generation_;
    unsupported_ = false;
  }

  bool wanted() const {
    return stop_ || (folderFd_ >= 0 && !unsupported_ && !paused_ && ready_.size() < kAhead);
  }

  void makeAhead() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return wanted(); });
      if (stop_) return;
      const uint64_t generation = generation_;
      const size_t count = kAhead - ready_.size();
      // A copy of its own: a take may close the folder's meanwhile.
      const int folder = fcntl(folderFd_, F_DUPFD_CLOEXEC, 0);
      lock.unlock();
      std::vector<Made> made;
      int error = folder < 0 ? errno : 0;
      for (size_t i = 0; i < count && error == 0; ++i) {
        const int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0777);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0) {
          error = errno;
          if (fd >= 0) close(fd);
          break;
        }
        made.push_back(Made{fd, static_cast<mode_t>(st.st_mode & 0777)});
      }
      if (folder >= 0) close(folder);
      lock.lock();
      if (generation != generation_) {
        for (const Made& m : made) close(m.fd);
        continue;
      }
      ready_.insert(ready_.end(), made.begin(), made.end());
      // A folder whose file system makes no unnamed files is left to the
      // creates by name; any other failure (no room, no descriptors) waits
      // for the next take.
      if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL)
        unsupported_ = true;
      else if (error != 0)
        paused_ = true;
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread maker_;
  int folderFd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  uint64_t generation_ = 0;
  bool unsupported_ = false;
  bool paused_ = false;
  bool stop_ = false;
  std::vector<Made> ready_;
};

Reserve& reserve() {
  static Reserve process;
  return process;
}

}  // namespace

int WUB_TakeReservedFile(int dirFd, const char* leaf, mode_t createMode) {
  return reserve().take(dirFd, leaf, createMode);
}

int WUB_ReservedFiles(int dirFd) { return reserve().ready(dirFd); }
