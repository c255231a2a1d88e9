#include "workqueue/tests/storage_call_counts.h"

#include <atomic>

#include "pyl/pyl.h"
#include "pyl/pyl_own_options.h"

namespace {
thread_local yix_test::StorageCalls counted;
std::atomic<int> everyCommit{0};
}  // namespace

yix_test::StorageCalls yix_test::storageCalls() { return counted; }

int yix_test::everyThreadsCommits() { return everyCommit.load(); }

extern "C" int32_t __real_pylGetFromStorageQueue(HPYL, HSTOREQ, PYLMSG*, PYLGETOPT*, PYLSYNC*,
                                                 HTHEME*);
extern "C" int32_t __real_pylPutToStorageQueue(HPYL, HSTOREQ, PYLMSG*, PYLPUTOPT*, PYLSYNC*,
                                               HTHEME*);

extern "C" int32_t __real_pylCommit(HPYL, PYLSYNC*);

extern "C" int32_t __wrap_pylCommit(HPYL hpyl, PYLSYNC* sync) {
  ++counted.commits;
  ++everyCommit;
  return __real_pylCommit(hpyl, sync);
}

extern "C" int32_t __wrap_pylGetFromStorageQueue(HPYL hpyl, HSTOREQ queue, PYLMSG* message,
                                                 PYLGETOPT* options, PYLSYNC* sync, HTHEME* theme) {
  ++counted.gets;
  return __real_pylGetFromStorageQueue(hpyl, queue, message, options, sync, theme);
}

extern "C" int32_t __wrap_pylPutToStorageQueue(HPYL hpyl, HSTOREQ queue, PYLMSG* message,
                                               PYLPUTOPT* options, PYLSYNC* sync, HTHEME* theme) {
  ++counted.puts;
  if (options && (options->Options & PYLPOPT_FLUSHLATER)) ++counted.flushLater;
  return __real_pylPutToStorageQueue(hpyl, queue, message, options, sync, theme);
}
