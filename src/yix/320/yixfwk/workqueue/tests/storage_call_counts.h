// The storage-queue gets and puts and the commits the calling thread made
// through the messaging core; the test programs are linked with
// --wrap=pylGetFromStorageQueue, --wrap=pylPutToStorageQueue and
// --wrap=pylCommit.
#pragma once

namespace yix_test {

struct StorageCalls {
  int gets = 0;
  int puts = 0;
  int commits = 0;
};

// This thread's calls so far.
StorageCalls storageCalls();

// This thread's next `count` commits fail without committing, as a process
// killed before them would leave the work queue.
void failNextCommits(int count);

}  // namespace yix_test
