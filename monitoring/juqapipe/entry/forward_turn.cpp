#include "entry/forward_turn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "oslayer/c_locale.h"
#include "oslayer/file_lock_wait.h"
#include "settings/install_dir.h"

namespace juq {

ForwardTurn::ForwardTurn(const std::string& forwardPath, std::chrono::milliseconds bound) {
  const std::string path = forwardPath + ".lock";
  if (!MakeOwnFolder(FolderOf(forwardPath), &why_)) return;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    why_ = "cannot open " + path + ": " + osl::cStrerror(errno);
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    why_ = path + " is not a file of this user";
    ::close(fd);
    return;
  }
  if (!osl::lockExclusiveWithin(fd, bound)) {
    why_ =
        errno == EWOULDBLOCK
            ? "another command was being forwarded for " +
                  std::to_string(std::chrono::duration_cast<std::chrono::seconds>(bound).count()) +
                  " seconds"
            : "cannot lock " + path + ": " + osl::cStrerror(errno);
    ::close(fd);
    return;
  }
  fd_ = fd;
}

// Closing the file gives the turn to the next start.
ForwardTurn::~ForwardTurn() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace juq
