/*
 * Sends the linker-wrapped fdatasync to the current hook, then to the real call unless the hook
 * chose an errno.
 */
#include "output_syncs.h"

#include <cerrno>

wub_test::WrapHook<wub_test::SyncSignature>& wub_test::dataSyncHook() {
  // Never deleted, so a sync during static destruction still finds it.
  static auto* slot = new WrapHook<SyncSignature>;
  return *slot;
}

extern "C" int __real_fdatasync(int fd);

extern "C" int __wrap_fdatasync(int fd) {
  if (const auto decide = wub_test::dataSyncHook().current()) {
    if (const int error = decide(fd)) {
      errno = error;
      return -1;
    }
  }
  return __real_fdatasync(fd);
}
