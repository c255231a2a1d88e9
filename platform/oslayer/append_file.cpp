/*
 * Opens or creates a file for appending and hands out its descriptor only for a regular, singly
 * linked file owned by the effective user.
 */
#include "oslayer/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace osl {

int openOwnAppendFile(const char* path, mode_t mode) {
  const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat info {};
  int error = 0;
  if (fstat(fd, &info) != 0)
    error = errno;
  else if (!S_ISREG(info.st_mode) || info.st_nlink != 1)
    error = EINVAL;
  else if (info.st_uid != geteuid())
    error = EPERM;
  if (error == 0) return fd;
  ::close(fd);
  // Set after the close, which may change errno itself.
  errno = error;
  return -1;
}

}  // namespace osl
