// The storage-queue gets and puts and the commits the calling thread made
// through the messaging core, and the commits of any thread that carried
// requests for a service or responses; the test programs are linked with
// --wrap=pylGetFromStorageQueue, --wrap=pylPutToStorageQueue,
// --wrap=pylPutRequest, --wrap=pylPutResponse and --wrap=pylCommit.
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
// The commits so far that carried a request for the service: each one
// whose connection put such a request since its commit before. A role's
// empty receive waits or a far peer's takes are not among them.
int requestCommits(const std::string& service);
// The same for the commits that carried a response.
int responseCommits();

}  // namespace yix_test
