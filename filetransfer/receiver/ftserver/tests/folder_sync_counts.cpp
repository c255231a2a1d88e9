/*
 * Intercepts fsync, tallies directory descriptors per thread, then forwards the call.
 */
#include "folder_sync_counts.h"

#include <sys/stat.h>

namespace {
thread_local int synced = 0;
}  // namespace

int wub_test::folderSyncs() { return synced; }

extern "C" int __real_fsync(int fd);

extern "C" int __wrap_fsync(int fd) {
  struct stat seen {};
  // Counted before the real sync, so a failed one counts too.
  if (fstat(fd, &seen) == 0 && S_ISDIR(seen.st_mode)) ++synced;
  return __real_fsync(fd);
}
