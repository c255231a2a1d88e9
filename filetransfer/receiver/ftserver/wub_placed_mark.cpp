#include "wub_placed_mark.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "wub_stray_temporaries.h"

namespace {

constexpr const char* kAttribute = "user.velafiletransfer.placed";
// A mark is a service name, a TID and a number: anything longer is not one.
constexpr size_t kLongestMark = 512;

bool markName(int dirFd, const std::string& name, const std::string& mark, bool sync) {
  if (mark.size() > kLongestMark) return false;
  // Non-blocking: a pipe put at the name cannot hold the receiver.
  const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool set = fsetxattr(fd, kAttribute, mark.data(), mark.size(), 0) == 0;
  // A target now: it is no temporary file to be cleared away.
  WUB_UnmarkTemporary(fd);
  if (set && sync) set = fsync(fd) == 0;
  close(fd);
  return set;
}

}  // namespace

bool WUB_MarkPlaced(int dirFd, const std::string& name, const std::string& mark) {
  return markName(dirFd, name, mark, false);
}

bool WUB_MarkAppended(int dirFd, const std::string& name, const std::string& mark) {
  return markName(dirFd, name, mark, true);
}

bool WUB_CarriesPlacedMark(int fd, const std::string& mark) {
  char stored[kLongestMark];
  const ssize_t length = fgetxattr(fd, kAttribute, stored, sizeof stored);
  return length >= 0 && static_cast<size_t>(length) == mark.size() &&
         mark.compare(0, mark.size(), stored, static_cast<size_t>(length)) == 0;
}

bool WUB_CarriesAnyPlacedMark(int fd) { return fgetxattr(fd, kAttribute, nullptr, 0) >= 0; }
