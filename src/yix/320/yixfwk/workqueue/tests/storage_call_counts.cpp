#include "workqueue/tests/storage_call_counts.h"

#include <string.h>

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "pyl/pyl.h"
#include "pyl/pyl_own_options.h"

namespace {
thread_local yix_test::StorageCalls counted;

// What each connection put since its last commit: the services of its
// requests, and whether it put a response.
struct Uncommitted {
  std::set<std::string> services;
  bool response = false;
};

std::mutex putsMutex;
std::map<HPYL, Uncommitted> uncommitted;
std::map<std::string, int> requestsCarried;
int responsesCarried = 0;
}  // namespace

yix_test::StorageCalls yix_test::storageCalls() { return counted; }

int yix_test::requestCommits(const std::string& service) {
  std::lock_guard<std::mutex> lock(putsMutex);
  const auto found = requestsCarried.find(service);
  return found == requestsCarried.end() ? 0 : found->second;
}

int yix_test::responseCommits() {
  std::lock_guard<std::mutex> lock(putsMutex);
  return responsesCarried;
}

extern "C" int32_t __real_pylGetFromStorageQueue(HPYL, HSTOREQ, PYLMSG*, PYLGETOPT*, PYLSYNC*,
                                                 HTHEME*);
extern "C" int32_t __real_pylPutToStorageQueue(HPYL, HSTOREQ, PYLMSG*, PYLPUTOPT*, PYLSYNC*,
                                               HTHEME*);

extern "C" int32_t __real_pylPutRequest(HPYL, PYLSERVICE*, PYLMSG*, PYLPUTOPT*, PYLSYNC*, HTHEME*);
extern "C" int32_t __real_pylPutResponse(HPYL, PYLMSG*, PYLPUTOPT*, PYLSYNC*, HTHEME*);
extern "C" int32_t __real_pylCommit(HPYL, PYLSYNC*);

extern "C" int32_t __wrap_pylCommit(HPYL hpyl, PYLSYNC* sync) {
  ++counted.commits;
  {
    std::lock_guard<std::mutex> lock(putsMutex);
    const auto found = uncommitted.find(hpyl);
    if (found != uncommitted.end()) {
      for (const std::string& service : found->second.services) ++requestsCarried[service];
      if (found->second.response) ++responsesCarried;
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
    std::lock_guard<std::mutex> lock(putsMutex);
    uncommitted[hpyl].services.insert(name);
  }
  return __real_pylPutRequest(hpyl, service, message, options, sync, theme);
}

extern "C" __attribute__((visibility("default"))) int32_t __wrap_pylPutResponse(
    HPYL hpyl, PYLMSG* message, PYLPUTOPT* options, PYLSYNC* sync, HTHEME* theme) {
  {
    std::lock_guard<std::mutex> lock(putsMutex);
    uncommitted[hpyl].response = true;
  }
  return __real_pylPutResponse(hpyl, message, options, sync, theme);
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
