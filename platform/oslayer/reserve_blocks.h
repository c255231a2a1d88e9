// A page of a shared mapping whose blocks the file system never gave is
// given on the first store into it; on a full disk (or a full /dev/shm)
// that store is a SIGBUS. Taking every block before the mapping is handed
// out makes the open fail instead.
#pragma once

#include <fcntl.h>

#include <cerrno>
#include <cstddef>

namespace osl {

// 0 or the error (ENOSPC when the file system is full). Blocks already
// taken stay as they are.
inline int reserveBlocks(int fd, size_t bytes) {
  int error;
  do {
    error = posix_fallocate(fd, 0, static_cast<off_t>(bytes));
  } while (error == EINTR);
  return error;
}

}  // namespace osl
