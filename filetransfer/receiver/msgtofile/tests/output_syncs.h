// The test program's fdatasync calls, each first shown to a hook on the
// syncing thread: the program is linked with --wrap on fdatasync.
#pragma once

#include "wrap_hook.h"

namespace wub_test {

// 0 lets the sync of fd through; an errno fails it with that errno.
using SyncSignature = int(int fd);
WrapHook<SyncSignature>& dataSyncHook();

}  // namespace wub_test
