// The storage-queue gets and puts and the commits the calling thread made
// through the messaging core, and the commits that carried requests for a
// service; the test programs are linked with
// --wrap=pylGetFromStorageQueue, --wrap=pylPutToStorageQueue,
// --wrap=pylPutRequest and --wrap=pylCommit.
#pragma once

#include <string>

namespace yix_test {

struct StorageCalls {
  int gets = 0;
  int puts = 0;
  // Puts that leave their flush to a later durable commit.
  int flushLater = 0;
  int commits = 0;
};

// This thread's calls so far.
StorageCalls storageCalls();
// The commits of every thread so far.
int everyThreadsCommits();
// The commits so far, of any thread, that carried a request for the
// service: one whose connection put such a request since its commit before.
// Another role's housekeeping or a far peer's takes are not among them.
int requestCommits(const std::string& service);

}  // namespace yix_test
