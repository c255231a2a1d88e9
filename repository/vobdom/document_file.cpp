/*
 * Stamps a regular file with its device, inode, size and modification time, and later reads it
 * back only while it still bears that stamp. The caller gets the whole content or an empty string.
 */
#include "vobdom/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

VobFileStamp stampOf(const struct stat& status) {
  VobFileStamp stamp;
  if (!S_ISREG(status.st_mode)) return stamp;
  stamp.known = true;
  stamp.device = status.st_dev;
  stamp.inode = status.st_ino;
  stamp.size = status.st_size;
  // Seconds and nanoseconds form one number: 2 s and 5 ns give 2000000005.
  stamp.changedNanos =
      static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return stamp;
}

// An unknown stamp matches nothing, not even another unknown one.
bool same(const VobFileStamp& a, const VobFileStamp& b) {
  return a.known && b.known && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.changedNanos == b.changedNanos;
}

}  // namespace

VobFileStamp vobStampFile(const std::string& path) noexcept {
  struct stat status {};
  if (path.empty() || ::stat(path.c_str(), &status) != 0) return {};
  return stampOf(status);
}

bool vobRereadFile(const std::string& path, const VobFileStamp& stamp, size_t bound,
                   std::string& bytes) noexcept {
  bytes.clear();
  if (!stamp.known || stamp.size < 0 || static_cast<uint64_t>(stamp.size) > bound) return false;
  // A device or pipe put in the file's place is never opened; one put
  // there after this look cannot hold the open, which does not block.
  if (!same(vobStampFile(path), stamp)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat status {};
  // The path may have come to name another file since the look above, so the opened descriptor is
  // checked too.
  bool whole = ::fstat(fd, &status) == 0 && same(stampOf(status), stamp);
  try {
    if (whole) bytes.resize(static_cast<size_t>(stamp.size));
  } catch (...) {
    // The function is noexcept, so a failed allocation has to end as a plain false.
    whole = false;
  }
  size_t done = 0;
  while (whole && done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    // An end of file before the stamped size means that the file has shrunk.
    if (got <= 0) {
      whole = false;
    } else {
      done += static_cast<size_t>(got);
    }
  }
  ::close(fd);
  if (!whole) bytes.clear();
  return whole;
}
