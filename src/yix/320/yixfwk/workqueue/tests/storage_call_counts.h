// The storage-queue gets and puts and the commits the calling thread made
// through the messaging core; the test programs are linked with
// --wrap=pylGetFromStorageQueue, --wrap=pylPutToStorageQueue and
// --wrap=pylCommit.
#pragma once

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

}  // namespace yix_test
