#include "entry/answer_watch.h"

#include <errno.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace juq {

FolderWriteWatch::FolderWriteWatch(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  // A replaced file is moved into place; one written where it stands is
  // closed after writing.
  if (::inotify_add_watch(fd_, folder.empty() ? "/" : folder.c_str(),
                          IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FolderWriteWatch::~FolderWriteWatch() {
  if (fd_ >= 0) ::close(fd_);
}

// Only that something changed matters: the caller looks at the file itself.
void FolderWriteWatch::drain() {
  alignas(inotify_event) char buffer[4096];
  while (::read(fd_, buffer, sizeof buffer) > 0) {
  }
}

bool FolderWriteWatch::waitUntil(std::chrono::steady_clock::time_point until) {
  if (fd_ < 0) return false;
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    const int timeout = static_cast<int>(std::clamp<int64_t>(left.count(), 0, INT_MAX));
    pollfd wait{fd_, POLLIN, 0};
    const int ready = ::poll(&wait, 1, timeout);
    if (ready > 0) {
      drain();
      return true;
    }
    if (ready == 0) return false;
    if (errno != EINTR) {
      // A watch that cannot be waited on is none: the caller looks itself.
      ::close(fd_);
      fd_ = -1;
      return false;
    }
  }
}

}  // namespace juq
