#include "workqueue/tests/storage_call_counts.h"

#include <string.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "pyl/pyl.h"
#include "pyl/pyl_own_options.h"

namespace {
thread_local yix_test::StorageCalls counted;
std::atomic<int> everyCommit{0};

// The services each connection put requests for since its last commit,
// and per service the commits that carried one.
std::mutex requestsMutex;
std::map<HPYL, std::set<std::string>> uncommitted;
std::map<std::string, int> carried;
}  // namespace

yix_test::StorageCalls yix_test::storageCalls() { return counted; }

int yix_test::everyThreadsCommits() { return everyCommit.load(); }

int yix_test::requestCommits(const std::string& service) {
  std::lock_guard<std::mutex> lock(requestsMutex);
  const auto found = carried.find(service);
  return found == carried.end() ? 0 : found->second;
}

extern "C" int32_t __real_pylGetFromStorageQueue(HPYL, HSTOREQ, PYLMSG*, PYLGETOPT*, PYLSYNC*,
                                                 HTHEME*);
extern "C" int32_t __real_pylPutToStorageQueue(HPYL, HSTOREQ, PYLMSG*, PYLPUTOPT*, PYLSYNC*,
                                               HTHEME*);

extern "C" int32_t __real_pylPutRequest(HPYL, PYLSERVICE*, PYLMSG*, PYLPUTOPT*, PYLSYNC*, HTHEME*);
extern "C" int32_t __real_pylCommit(HPYL, PYLSYNC*);

extern "C" int32_t __wrap_pylCommit(HPYL hpyl, PYLSYNC* sync) {
  ++counted.commits;
  ++everyCommit;
  {
    std::lock_guard<std::mutex> lock(requestsMutex);
    const auto found = uncommitted.find(hpyl);
    if (found != uncommitted.end()) {
      for (const std::string& service : found->second) ++carried[service];
      uncommitted.erase(found);
    }
  }
  return __real_pylCommit(hpyl, sync);
}

// Seen by the libraries linked that call it too (the control library).
extern "C" __attribute__((visibility("default"))) int32_t __wrap_pylPutRequest(
    HPYL hpyl, PYLSERVICE* service, PYLMSG* message, PYLPUTOPT* options, PYLSYNC* sync,
    HTHEME* theme) {
  if (service) {
    // Bounded as the record's own field is: no terminator is relied on.
    const std::string name(service->ServiceName,
                           strnlen(service->ServiceName, sizeof service->ServiceName));
    std::lock_guard<std::mutex> lock(requestsMutex);
    uncommitted[hpyl].insert(name);
  }
  return __real_pylPutRequest(hpyl, service, message, options, sync, theme);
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
