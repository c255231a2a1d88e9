#include "wub_read_open.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "oslayer/wait_cancel.h"

namespace {

// 0 once the pipe has bytes or its end, else the errno of the wait's end.
int awaitPipeWriter(int fd, std::chrono::milliseconds writerWait) {
  const auto deadline = std::chrono::steady_clock::now() + writerWait;
  const int cancel = osl::waitCancelDescriptor();
  for (;;) {
    if (osl::waitsCancelled()) return ECANCELED;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return ETIMEDOUT;
    // Without a descriptor for the cancel, a slice lets the wait see it.
    const int slice = cancel >= 0 ? static_cast<int>(left.count())
                                  : static_cast<int>(std::min<long long>(left.count(), 1000));
    pollfd fds[2] = {{fd, POLLIN, 0}, {cancel, POLLIN, 0}};
    const int ready = poll(fds, cancel >= 0 ? 2 : 1, slice);
    if (ready < 0 && errno != EINTR) return errno;
    if (ready > 0 && fds[0].revents != 0) return 0;
  }
}

}  // namespace

std::FILE* WUB_ReadingStream(int fd, std::chrono::milliseconds writerWait, int* error) {
  *error = 0;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    *error = errno;
  } else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    *error = ELOOP;
  } else if (S_ISFIFO(st.st_mode)) {
    *error = awaitPipeWriter(fd, writerWait);
  }
  // Reads wait for their data again once the file is open; the status
  // flags are the open's own, so they need not be read back.
  if (*error == 0 && fcntl(fd, F_SETFL, WUB_READ_OPEN_FLAGS & ~O_NONBLOCK) != 0) *error = errno;
  std::FILE* stream = *error == 0 ? fdopen(fd, "r") : nullptr;
  if (stream == nullptr) {
    if (*error == 0) *error = errno;
    close(fd);
  }
  return stream;
}
