// A small file system of the test's own, to fill up: a tmpfs of a few
// megabytes mounted in a mount namespace private to the test process (and
// the processes it starts), so nothing else on the machine sees it. It
// needs root and a kernel that lets the process unshare its mounts; where
// either is missing `why` says so and the test skips.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vela_test {

class SmallDisk {
 public:
  // Mounted on `at` (an empty folder that stays) when given, else on a
  // folder of its own.
  explicit SmallDisk(size_t bytes, const std::string& at = {}) {
    if (geteuid() != 0) {
      why_ = "a small file system needs root";
      return;
    }
    // Threads started before the unshare would stay in the shared namespace.
    if (threads() != 1) {
      why_ = "the test process already runs other threads";
      return;
    }
    if (at.empty()) {
      char pattern[] = "/tmp/small_disk.XXXXXX";
      if (mkdtemp(pattern) == nullptr) {
        why_ = std::string("mkdtemp: ") + std::strerror(errno);
        return;
      }
      folder_ = pattern;
      ownFolder_ = true;
    } else {
      folder_ = at;
    }
    if (unshare(CLONE_NEWNS) != 0) {
      why_ = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
      return;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      why_ = std::string("private mounts: ") + std::strerror(errno);
      return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      why_ = std::string("mount tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    if (ownFolder_) rmdir(folder_.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool ready() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& folder() const { return folder_; }
  std::string path(const std::string& name) const { return folder_ + "/" + name; }

  // Writes a filler file until the disk refuses a byte more.
  bool fill() {
    const int fd = ::open(path(kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::vector<char> block(4096, 'f');
    int error = 0;
    for (;;) {
      const ssize_t n = ::write(fd, block.data(), block.size());
      if (n > 0) continue;
      if (n < 0 && errno == EINTR) continue;
      error = n < 0 ? errno : 0;
      break;
    }
    // The last partial block.
    while (::write(fd, block.data(), 1) == 1) {
    }
    ::close(fd);
    return error == ENOSPC;
  }
  // Frees what fill took.
  void free() { unlink(path(kFiller).c_str()); }

  // The names in the folder, the filler left out.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name != kFiller) found.push_back(name);
    }
    return found;
  }

 private:
  static constexpr const char* kFiller = "filler";

  static size_t threads() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task"))
      ++count;
    return count;
  }

  std::string folder_;
  std::string why_;
  bool mounted_ = false;
  bool ownFolder_ = false;
};

}  // namespace vela_test
